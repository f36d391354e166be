// The newsletter form against the maker's server on loopback: the form the
// game posts, the three outcomes in the log, and the server's own rules
// (access key, repeated addresses, oversized bodies, values kept out of SQL).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "services/MakerWebServer.h"
#include "services/NewsletterController.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "tests/server/LocalMakerServer.h"

namespace zb::testing {
namespace {

using engine::testing::Harness;
using namespace std::chrono_literals;

// Presses the newsletter form's button against a server that each test starts on loopback, then
// checks the log, the status line and the stored addresses. SetUp starts the server first, because
// its url and certificate are handed to the game, and then builds the form by hand. Subscribe
// waits for the answer, so the checks after it see the finished outcome. Server and form share
// this key, and a test that wants a refusal changes the form's copy.
constexpr const char* kKey = "k3y-0f-ten";

class Newsletter : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can choose a fault before the server is made.
    explicit Newsletter(zbserver::ServerFault fault = zbserver::ServerFault::None) : server(fault, kKey) {}
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // its server.
        ASSERT_TRUE(server.Start());
        MakerWebServer::Of(h.rt()).UseServer(server.url(), server.certificate());
        engine::GameObject& form = h.Create("Newsletter");
        field = &h.Create("Field", &form).AddComponent<engine::ui::InputField>();
        newsletter = &form.AddComponent<NewsletterController>();
        newsletter->inputEmail.Reset(field);
        engine::GameObject& line = h.Create("Status", &form);
        status = &line.AddComponent<zb::MultiLangText>();
        status->SetText("-");
        status->englishText = "-";
        newsletter->statusText.Reset(&line.AddComponent<zb::MultiLangTextController>());
        // The line starts hidden, so a press has to switch it on as well as set its text; Says
        // checks both.
        line.SetActive(false);
        newsletter->apikey = kKey;
        h.Frames(1);
    }
    // Types `address`, presses subscribe and waits for the server's answer.
    void Subscribe(const std::string& address) {
        field->SetText(address);
        // Typing alone is not enough: SetEmail has to come between the change of the field and the
        // press.
        newsletter->SetEmail();
        newsletter->NewsletterSubscriptionButton();
        // On a timeout this leaves only the helper; the failure is recorded and the calling test
        // carries on.
        ASSERT_TRUE(engine::web::WebClient::Of(h.rt()).WaitForTransfers(20s));
        h.Frames(2);
    }

    // Declared before the harness and so destroyed after it: the server is still there while the
    // game shuts down.
    LocalMakerServer server;
    Harness h;
    engine::ui::InputField* field = nullptr;
    NewsletterController* newsletter = nullptr;
    zb::MultiLangText* status = nullptr;  // the line the player reads
    // The status line says `english` (or its Spanish twin, `spanish`).
    bool Says(const std::string& spanish, const std::string& english) const {
        // Either language is accepted, so the tests do not depend on the one in use.
        return status->gameObject().activeSelf() && (status->text() == spanish || status->text() == english);
    }
};

// The player is told what became of each press: subscribed, already
// subscribed, or (typed wrong) what to fix; the address still goes as typed.
TEST_F(Newsletter, TheStatusLineSaysWhatBecameOfThePress) {
    EXPECT_FALSE(status->gameObject().activeSelf()) << "nothing to say before a press";
    Subscribe("dana@example.org");
    EXPECT_TRUE(Says("¡Suscrito! Gracias", "Subscribed! Thank you")) << status->text();
    Subscribe("dana@example.org");
    EXPECT_TRUE(Says("Esa dirección ya estaba suscrita", "That address was already subscribed")) << status->text();
    field->SetText("");
    newsletter->SetEmail();
    newsletter->NewsletterSubscriptionButton();
    // Checked before waiting: the hint about a bad address appears at once, without the server.
    // The second check below makes sure the later answer does not replace it.
    EXPECT_TRUE(Says("Escribe una dirección de correo válida", "Type a valid e-mail address")) << status->text();
    ASSERT_TRUE(engine::web::WebClient::Of(h.rt()).WaitForTransfers(20s));
    h.Frames(2);
    EXPECT_TRUE(Says("Escribe una dirección de correo válida", "Type a valid e-mail address")) << status->text();
}

TEST_F(Newsletter, NewAddressThenTheSameAgainLogTheTwoOutcomesAndTheFormArrivesInOrder) {
    Subscribe("ana+games@example.org");
    EXPECT_EQ(h.LogCount(NewsletterController::kSubscribed), 1u);
    EXPECT_EQ(server.server().newsletter().store().Count(), 1);

    const std::string body = server.server().newsletter().lastFormBody();
    // The whole body must match, which fixes the order of the fields as well as their encoding. A
    // typed plus becomes %2B while the space between date and time becomes a plus, so 05/03/2021
    // 14:07:09 would travel as 05%2F03%2F2021+14%3A07%3A09.
    const std::regex form(
        "email=ana%2Bgames%40example\\.org&username=temp&origin=org\\.example\\.zimblebombs"
        "&subscription_date=[0-3][0-9]%2F[01][0-9]%2F20[0-9]{2}\\+[0-2][0-9]%3A[0-5][0-9]%3A[0-5][0-9]"
        "&apikey=k3y-0f-ten");
    EXPECT_TRUE(std::regex_match(body, form)) << body;

    Subscribe("ana+games@example.org");
    EXPECT_EQ(h.LogCount(NewsletterController::kAlreadySubscribed), 1u);
    // The log is counted from the start of the test, so 1 means the second press added no further
    // success line.
    EXPECT_EQ(h.LogCount(NewsletterController::kSubscribed), 1u);
    EXPECT_EQ(server.server().newsletter().store().Count(), 1);
}

TEST_F(Newsletter, AWrongKeyIsRefusedAndLogsTheClientsErrorOnly) {
    newsletter->apikey = "not-the-key";
    Subscribe("bob@example.org");
    EXPECT_TRUE(h.LogContains("403"));
    EXPECT_FALSE(h.LogContains(NewsletterController::kSubscribed));
    EXPECT_FALSE(h.LogContains(NewsletterController::kAlreadySubscribed));
    EXPECT_EQ(server.server().newsletter().store().Count(), 0);
    // Searches for the key the server accepts, so neither side may write it to the log when
    // refusing another.
    for (const engine::LogLine& line : h.LogLines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

TEST_F(Newsletter, AddressesThatLookLikeSqlAreStoredAsTheyAre) {
    Subscribe("x'); DROP TABLE subscriptions; --@example.org");
    EXPECT_EQ(h.LogCount(NewsletterController::kSubscribed), 1u);
    // A second address must still be accepted after the odd one; that could not work if the text
    // had run as SQL and dropped the table.
    Subscribe("second@example.org");
    EXPECT_EQ(h.LogCount(NewsletterController::kSubscribed), 2u);
    EXPECT_EQ(server.server().newsletter().store().Count(), 2);
}

TEST_F(Newsletter, AnOversizedBodyIsRefusedBeforeItIsRead) {
    // 102,400 letters plus the 12 characters of the domain part, before the other fields are
    // added.
    Subscribe(std::string(100 * 1024, 'a') + "@example.org");
    EXPECT_TRUE(h.LogContains("413"));
    EXPECT_EQ(server.server().newsletter().store().Count(), 0);
}

class NewsletterServerError : public Newsletter {
protected:
    NewsletterServerError() : Newsletter(zbserver::ServerFault::ErrorStatus) {}
};

TEST_F(NewsletterServerError, A500LogsTheClientsErrorAndNeitherMessage) {
    Subscribe("carla@example.org");
    // The form's key is right here; the error comes from the fault the fixture gave the server.
    EXPECT_TRUE(h.LogContains("500"));
    EXPECT_FALSE(h.LogContains(NewsletterController::kSubscribed));
    EXPECT_FALSE(h.LogContains(NewsletterController::kAlreadySubscribed));
}

TEST(NewsletterDate, IsTwoDigitDayMonthFourDigitYearAnd24HourTime) {
    // 5 March 2021 14:07:09 in the machine's local time.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 2 mean March 2021.
    local.tm_year = 121;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_sec = 9;
    // Lets mktime work out whether daylight saving applies, so the hour comes back as 14 in
    // whatever time zone the machine uses.
    local.tm_isdst = -1;
    EXPECT_EQ(NewsletterController::SubscriptionDate(std::mktime(&local)), "05/03/2021 14:07:09");
}

}  // namespace
}  // namespace zb::testing
