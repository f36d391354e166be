// The leaderboard controller: sign-in at start-up with its log lines, the
// leaderboard button signed in and signed out, score submission and the
// singleton rule.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "services/Analytics.h"
#include "services/GPGController.h"
#include "services/GameServices.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/TestGameServicesClient.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// Drives GPGController with a test client that records what it is asked to do and can be told to
// fail or delay a sign-in. SetUp installs that client and an analytics recorder before a
// controller exists, since the controller signs in during its first frames. A test sets the
// client's flags, calls StartController, presses the button or reports scores, and then compares
// the recorded calls, log lines and events.
class GPGControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteFile(assets / "config/settings.json", std::string(R"({"leaderboardId": "board-total"})"));
        h = std::make_unique<Harness>(HarnessOptions{.assetRoot = assets.path()});
        // Install returns a reference, kept here as a plain pointer for the tests; the fixture
        // does not own the client, and the same goes for the recorder below.
        client = &GameServices::Of(h->rt()).Install<TestGameServicesClient>();
        analytics = &Analytics::Of(h->rt()).Install<MemoryAnalyticsRecorder>();
    }
    // Creates the controller and runs its first frame and the sign-in outcome.
    GPGController& StartController() {
        GPGController& controller = h->Create("GPGController").AddComponent<GPGController>();
        h->Frames(2);
        return controller;
    }
    // Compares whole lines and counts repeats, so it can tell one sign-in from two, which
    // LogContains cannot.
    size_t InfoLinesEqualTo(const std::string& text) const {
        size_t count = 0;
        for (const auto& line : h->LogLines()) count += line.text == text ? 1 : 0;
        return count;
    }

    testing::TempFolder assets{"gpg-assets"};
    std::unique_ptr<Harness> h;
    TestGameServicesClient* client = nullptr;
    MemoryAnalyticsRecorder* analytics = nullptr;
};

TEST_F(GPGControllerTest, FirstFrameInitialisesTheClientAndSignsInOnce) {
    client->player = {"Ana", "g-4711", true};
    StartController();
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_EQ(client->authenticateCalls, 1);
    EXPECT_EQ(InfoLinesEqualTo("Authentication GPG successful"), 1u);
    EXPECT_EQ(InfoLinesEqualTo("Username: Ana\nUser ID: g-4711\nIsUnderage: True"), 1u);
    // The sign-in at start-up must not open the leaderboard or record that it was shown.
    EXPECT_TRUE(client->shownLeaderboards.empty());
    EXPECT_EQ(analytics->Count("Muestra Leaderboard"), 0u);
}

TEST_F(GPGControllerTest, AFailedSignInOnlyWritesItsLogLine) {
    client->failSignIn = true;
    StartController();
    EXPECT_EQ(InfoLinesEqualTo("Authentication GPG failed"), 1u);
    EXPECT_FALSE(h->LogContains("Authentication GPG successful"));
    EXPECT_FALSE(h->LogContains("Username: "));
}

TEST_F(GPGControllerTest, ButtonWhileSignedOutSignsInThenOpensTheScreen) {
    client->failSignIn = true;
    GPGController& controller = StartController();
    // Cleared only after start-up: the first sign-in fails and the one caused by the button
    // succeeds, which makes two calls in all.
    client->failSignIn = false;

    controller.GetFullLeaderboardData();
    // The sign-in outcome arrives in a later frame, and the screen opens only after it.
    h->Frames(2);
    EXPECT_EQ(client->authenticateCalls, 2);
    EXPECT_EQ(client->shownLeaderboards, (std::vector<std::string>{"board-total"}));
    EXPECT_EQ(analytics->Count("Muestra Leaderboard"), 1u);
    // The event is recorded without a parameter.
    EXPECT_EQ(analytics->events().back(), (AnalyticsEvent{"Muestra Leaderboard", std::nullopt}));
}

TEST_F(GPGControllerTest, ButtonWhileSignedOutWithAFailedSignInShowsNothing) {
    client->failSignIn = true;
    GPGController& controller = StartController();
    controller.GetFullLeaderboardData();
    h->Frames(2);
    EXPECT_EQ(client->authenticateCalls, 2);
    // One line from start-up and one from the button.
    EXPECT_EQ(InfoLinesEqualTo("Authentication GPG failed"), 2u);
    EXPECT_TRUE(client->shownLeaderboards.empty());
    EXPECT_TRUE(analytics->events().empty());
}

TEST_F(GPGControllerTest, ButtonWhileSignedInOpensTheScreenAtOnce) {
    GPGController& controller = StartController();
    controller.GetFullLeaderboardData();
    // No frames are run after the press: a signed-in player gets the screen within the call
    // itself, without a second sign-in.
    EXPECT_EQ(client->authenticateCalls, 1);
    EXPECT_EQ(client->shownLeaderboards, (std::vector<std::string>{"board-total"}));
    EXPECT_EQ(analytics->Count("Muestra Leaderboard"), 1u);
}

TEST_F(GPGControllerTest, ScoresGoToTheConfiguredLeaderboardSignedInOrNot) {
    client->failSignIn = true;
    GPGController& controller = StartController();
    controller.ReportScore(289000);
    // Five billion is beyond the 32-bit limit of 2,147,483,647, so the score must stay 64 bits
    // wide all the way to the client.
    controller.ReportScore(int64_t{5'000'000'000});
    // The controller passes scores on even when signed out; whether to keep them is left to the
    // client.
    EXPECT_EQ(client->submissions, (std::vector<TestGameServicesClient::Submission>{{289000, "board-total"},
                                                                                    {5'000'000'000, "board-total"}}));
}

TEST_F(GPGControllerTest, LaterDuplicateDestroysItselfAndTheInstanceIsClearedAtQuit) {
    GPGController& first = StartController();
    engine::GameObject& duplicateObject = h->Create("GPGController (2)");
    duplicateObject.AddComponent<GPGController>();
    // A Ref turns false once its object is destroyed, whereas the plain reference above must not
    // be used after that.
    const engine::Ref<engine::GameObject> duplicate(duplicateObject);
    h->Frames(2);

    EXPECT_FALSE(duplicate);
    EXPECT_EQ(GPGController::gpgController(), &first);
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_EQ(client->authenticateCalls, 1);

    h->rt().Shutdown();
    // The instance is static and would otherwise outlive the runtime, leaving later tests in this
    // process with a dangling pointer.
    EXPECT_EQ(GPGController::gpgController(), nullptr);
}

TEST_F(GPGControllerTest, ASignInOutcomeArrivingAfterTheControllerIsGoneIsDropped) {
    GPGController& controller = StartController();
    // Set after start-up, so the first sign-in completes as usual and only the next one is held
    // back.
    client->deferSignIn = true;
    controller.SingInSocial(true);
    h->rt().Destroy(controller.gameObject());
    // Lets the destruction take effect before the outcome is delivered.
    h->Frames(1);
    client->FinishSignIn();
    h->Frames(2);
    // The one line is from start-up; the late outcome adds none.
    EXPECT_EQ(InfoLinesEqualTo("Authentication GPG successful"), 1u);
    EXPECT_TRUE(client->shownLeaderboards.empty());
}

}  // namespace
}  // namespace zb
