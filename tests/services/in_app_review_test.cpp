/*
 * Runs the in-app review exchange against a scripted store and checks what reaches the log and the
 * analytics. LaunchReview gets a new client from the factory, asks it for a ticket and, if that
 * succeeds, launches the dialog with the ticket over the following frames. StoreScript is the
 * shared state: a test sets the outcome of both steps there before launching and afterwards reads
 * how many clients were made and which tickets were used. Error codes become analytics events,
 * while a thrown error is only logged. The last test uses no script and shows the outcome without
 * a store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "services/Analytics.h"
#include "services/InAppReviewController.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/StoreReview.h"

namespace {

using zb::AnalyticsEvent;
using zb::AnalyticsParameter;
using zb::InAppReviewController;
using zb::ReviewErrorCode;
using zb::ReviewOperation;
using zb::ReviewTicket;

// What the test store does, shared by every client it makes.
struct StoreScript {
    // Operation hands back an object to wait on, NoOperation a null pointer, and Raise throws
    // before there is either.
    enum class Request { Operation, NoOperation, Raise } request = Request::Operation;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    bool giveTicket = true;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    bool completeAtOnce = true;  // otherwise the test completes the operations

    // Also numbers the tickets. The factory raises it before it builds the client, so the first
    // ticket is ticket-1.
    int clientsMade = 0;
    std::vector<std::string> launchedWith;
    // Filled only when completeAtOnce is false. The exchange holds the same operations, so
    // completing one here lets that exchange go on.
    std::vector<std::shared_ptr<ReviewOperation>> pending;
};

class ScriptedReviewClient : public zb::ReviewClient {
public:
    explicit ScriptedReviewClient(StoreScript& script) : script_(script) {}

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        if (script_.request == StoreScript::Request::Raise) throw std::runtime_error("review manager missing");
        if (script_.request == StoreScript::Request::NoOperation) return nullptr;
        auto op = std::make_shared<ReviewOperation>();
        std::optional<ReviewTicket> ticket;
        // The ticket does not depend on requestError, so a request can fail and still carry one.
        // The error cases rely on this: the controller has to look at the code before it uses the
        // ticket.
        if (script_.giveTicket) ticket = ReviewTicket{"ticket-" + std::to_string(script_.clientsMade)};
        if (script_.completeAtOnce) {
            op->Complete(script_.requestError, ticket);
        } else {
            script_.pending.push_back(op);
        }
        return op;
    }
    // Completes at once whatever completeAtOnce says. The token is noted first, so a launch that
    // then fails is counted too.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) override {
        script_.launchedWith.push_back(ticket.token);
        auto op = std::make_shared<ReviewOperation>();
        op->Complete(script_.launchError);
        return op;
    }

private:
    // A reference and not a copy, so what the test changes between launches reaches the clients
    // and their counts reach the test.
    StoreScript& script_;
};

class InAppReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        zb::StoreReview::Of(h.rt()).SetClientFactory([this] {
            ++script.clientsMade;
            return std::make_unique<ScriptedReviewClient>(script);
        });
    }

    // The five frames let both steps of the exchange run. The result holds everything recorded so
    // far, not only this exchange, so a test that repeats it clears the events first.
    std::vector<AnalyticsEvent> RunExchange() {
        review.LaunchReview();
        h.Frames(5);
        return events.events();
    }
    static AnalyticsEvent ErrorEvent(std::string code) {
        return {"Error- InAppReview", AnalyticsParameter{"Mensaje: ", std::move(code)}};
    }

    // Must stay above events and review, whose initialisers use it: members are initialised in the
    // order they are declared.
    engine::testing::Harness h;
    zb::MemoryAnalyticsRecorder& events = zb::Analytics::Of(h.rt()).Install<zb::MemoryAnalyticsRecorder>();
    InAppReviewController& review = h.Create("InAppReview").AddComponent<InAppReviewController>();
    StoreScript script;
};

TEST_F(InAppReviewTest, SuccessfulExchangeLaunchesTheDialogWithTheTicketAndRecordsNothing) {
    EXPECT_TRUE(RunExchange().empty());
    EXPECT_EQ(script.launchedWith, (std::vector<std::string>{"ticket-1"}));
    // The ticket is not kept after the launch, so a later exchange has to ask for its own.
    EXPECT_FALSE(review.hasTicket());
}

TEST_F(InAppReviewTest, AnErrorCodeAtEitherStepIsRecordedByName) {
    struct Case {
        bool atLaunch;
        ReviewErrorCode code;
        const char* name;
    };
    const Case cases[] = {
        {false, ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
        {false, ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
        {false, ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
        {true, ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
        {true, ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
        {true, ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atLaunch ? "launch: " : "request: ") + c.name);
        // All cases run on the same controller and recorder, so the results of the previous case
        // are removed first.
        events.Clear();
        script.launchedWith.clear();
        // Only one step fails in each case. The other is set back to NoError, or the code from an
        // earlier case would still be there.
        script.requestError = c.atLaunch ? ReviewErrorCode::NoError : c.code;
        script.launchError = c.atLaunch ? c.code : ReviewErrorCode::NoError;

        EXPECT_EQ(RunExchange(), (std::vector<AnalyticsEvent>{ErrorEvent(c.name)}));
        EXPECT_EQ(script.launchedWith.size(), c.atLaunch ? 1u : 0u);  // a failed request launches nothing
        EXPECT_FALSE(review.hasTicket());
    }
}

TEST_F(InAppReviewTest, RaisedErrorIsLoggedWithItsTextAndNothingElseHappens) {
    script.request = StoreScript::Request::Raise;
    EXPECT_TRUE(RunExchange().empty());
    EXPECT_TRUE(h.LogContains(
        "Error solicitando la review - no existe el objeto - ERROR CONTROLADO PARA EL EDITOR: review manager missing"));
    EXPECT_TRUE(script.launchedWith.empty());
}

TEST_F(InAppReviewTest, NoOperationOrNoTicketEndsQuietly) {
    script.request = StoreScript::Request::NoOperation;
    EXPECT_TRUE(RunExchange().empty());
    script.request = StoreScript::Request::Operation;
    // This request succeeds without giving a ticket. Like the null operation above, it ends the
    // exchange with no launch and no event.
    script.giveTicket = false;
    EXPECT_TRUE(RunExchange().empty());
    EXPECT_TRUE(script.launchedWith.empty());
}

TEST_F(InAppReviewTest, ExchangeWaitsForTheStoreAndASecondLaunchRunsBesideTheFirst) {
    script.completeAtOnce = false;
    review.LaunchReview();
    h.Frames(10);
    // The first exchange is still waiting for its operation. The second launch neither replaces it
    // nor is refused, hence two clients and two pending operations.
    review.LaunchReview();  // a new client, a second exchange
    ASSERT_EQ(script.pending.size(), 2u);
    EXPECT_EQ(script.clientsMade, 2);
    h.Frames(10);
    // Twenty frames after the first launch nothing has been launched, so the wait does not run out
    // within that time.
    EXPECT_TRUE(script.launchedWith.empty());

    // The two exchanges end differently, the first with a ticket and the second with an error. One
    // launch and one event show that they do not mix their results.
    script.pending[0]->Complete(ReviewErrorCode::NoError, ReviewTicket{"first"});
    script.pending[1]->Complete(ReviewErrorCode::ErrorRequestingFlow);
    h.Frames(3);
    EXPECT_EQ(script.launchedWith, (std::vector<std::string>{"first"}));
    EXPECT_EQ(events.events(), (std::vector<AnalyticsEvent>{ErrorEvent("ErrorRequestingFlow")}));
}

TEST(InAppReviewDesktopTest, WithoutAStoreTheRequestFailsWithPlayStoreNotFound) {
    engine::testing::Harness h;
    auto& events = zb::Analytics::Of(h.rt()).Install<zb::MemoryAnalyticsRecorder>();
    // No client factory is set here, so the default for this build answers.
    h.Create("InAppReview").AddComponent<InAppReviewController>().LaunchReview();
    h.Frames(3);
    EXPECT_EQ(
        events.events(),
        (std::vector<AnalyticsEvent>{{"Error- InAppReview", AnalyticsParameter{"Mensaje: ", "PlayStoreNotFound"}}}));
}

}  // namespace
