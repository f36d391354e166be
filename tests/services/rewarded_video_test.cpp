// RewardedVideo: the reward protocol over scripted advertising outcomes, the
// not-ready path, the singleton rule and the hand-over of callbacks from
// another thread to the main thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/testing/Harness.h"
#include "services/Advertising.h"
#include "services/Analytics.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/RewardedVideo.h"
#include "services/TestAdvertisingClient.h"
#include "support/NotificationCenter.h"
#include "support/NotificationReceiver.h"

namespace {

using zb::RewardedVideo;
using zb::TestAdvertisingClient;
using Outcome = TestAdvertisingClient::Outcome;

// Records every reward posted, with the analytics events recorded before it
// and the thread it arrived on.
class RewardListener : public engine::Component, public zb::NotificationReceiver<RewardListener> {
public:
    // One reward as it arrived. eventsBefore is the number of analytics events at that moment,
    // which lets a test prove the order of the event and the reward.
    struct Seen {
        std::string name;
        size_t eventsBefore;
        std::thread::id thread;
    };

    // Reads analytics without a null check, so the fixture sets that pointer before a reward can
    // be posted.
    void Granted(const zb::Notification& n) {
        seen.push_back({n.name, analytics->events().size(), std::this_thread::get_id()});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) names.push_back(s.name);
        return names;
    }

    const zb::MemoryAnalyticsRecorder* analytics = nullptr;
    std::vector<Seen> seen;

    // Maps each reward name to the same handler. The fixture also registers these names with the
    // centre, so a new reward has to be added in both places.
    static constexpr zb::NotificationHandler<RewardListener> kNotificationHandlers[] = {
        {"GetExtraBomb", &RewardListener::Granted},
        {"InitialShow", &RewardListener::Granted},
        {"GetExtraFragment", &RewardListener::Granted},
    };
};

class RewardedVideoTest : public ::testing::Test {
protected:
    // Installs the recorder and the scripted client before a RewardedVideo exists, so its
    // initialisation already goes to them.
    RewardedVideoTest() {
        analytics = &zb::Analytics::Of(h.rt()).Install<zb::MemoryAnalyticsRecorder>();
        client = &zb::Advertising::Of(h.rt()).Install<TestAdvertisingClient>();
        listener = &h.Create("Listener").AddComponent<RewardListener>();
        listener->analytics = analytics;
        // Just these three names get an observer. The not-ready test relies on "AdError" having
        // none.
        for (const char* name : {"GetExtraBomb", "InitialShow", "GetExtraFragment"}) {
            zb::NotificationCenter::DefaultCenter().AddObserver(*listener, name);
        }
    }

    // Settings that change the initialisation, such as neverReady and fromOtherThread, must be
    // made on the client before this call.
    RewardedVideo& StartVideo() {
        RewardedVideo& video = h.Create("RewardedVideo").AddComponent<RewardedVideo>();
        h.Frames(2);  // its first frame, then the hand-over of the initialisation
        return video;
    }

    // Posts the request with the reward's name as its payload, the listener standing in as the
    // sender. The single frame is enough when the client calls back on this thread; the threaded
    // test posts and waits by itself.
    void Request(const std::string& reward) {
        zb::NotificationCenter::DefaultCenter().PostNotification(*listener, "RewardRequest", reward);
        h.Frames(1);  // the ad's callbacks reach the main thread
    }

    engine::testing::Harness h;
    zb::MemoryAnalyticsRecorder* analytics = nullptr;
    TestAdvertisingClient* client = nullptr;
    RewardListener* listener = nullptr;
};

TEST_F(RewardedVideoTest, AnAdWatchedToTheEndPostsTheRewardOnceAfterTheFinishedEvent) {
    StartVideo();
    EXPECT_EQ(client->counts.initializations, 1);
    EXPECT_TRUE(client->counts.consent);
    EXPECT_EQ(client->counts.loads, 1);
    // Comparing the whole list also shows that a single ad had been created by now.
    EXPECT_EQ(client->counts.adUnitIds, std::vector<std::string>{"rewarded-ad-unit-placeholder"})
        << "from the settings";

    // No outcome is scripted here, and the test client then treats the ad as watched.
    Request("GetExtraBomb");
    ASSERT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    ASSERT_EQ(analytics->Count(RewardedVideo::kFinishedEvent), 1u);
    EXPECT_EQ(analytics->events().back().name, RewardedVideo::kFinishedEvent);
    // If the reward were posted first, eventsBefore would be one lower than the final count.
    EXPECT_EQ(listener->seen[0].eventsBefore, analytics->events().size()) << "posted after the event was recorded";
    EXPECT_EQ(client->counts.loads, 2) << "a fresh ad loads once the watched one closes";
    // Extra frames give a repeated grant the chance to appear.
    h.Frames(5);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST_F(RewardedVideoTest, AnAdClosedEarlyGrantsNothingAndLoadsANewAd) {
    StartVideo();
    client->outcomes = {Outcome::ClosedEarly};
    Request("GetExtraBomb");
    EXPECT_TRUE(listener->seen.empty());
    EXPECT_EQ(analytics->Count(RewardedVideo::kFinishedEvent), 0u);
    // One ad from the start and one after the close: a new ad object is made, the closed one is
    // not loaded again.
    EXPECT_EQ(client->counts.adsCreated, 2);
    EXPECT_EQ(client->counts.loads, 2);
}

TEST_F(RewardedVideoTest, OnlyTheWatchedOneOfTwoRequestsIsGranted) {
    StartVideo();
    // The outcomes are used in order, one for each ad shown.
    client->outcomes = {Outcome::ClosedEarly, Outcome::Watched};
    Request("InitialShow");
    Request("GetExtraBomb");
    // The reward of the ad closed early must not stay pending; otherwise "InitialShow" would be
    // granted along with, or instead of, the second request.
    EXPECT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    EXPECT_EQ(client->counts.shows, 2);
}

TEST_F(RewardedVideoTest, ARequestBeforeInitialisationIsRecordedAndDropped) {
    client->neverReady = true;
    RewardedVideo& video = StartVideo();
    // Initialisation has not completed, so there is no ad to show when the request comes.
    EXPECT_FALSE(video.rewardedVideo);
    Request("GetExtraBomb");
    EXPECT_EQ(analytics->Count(RewardedVideo::kNotReadyEvent), 1u);
    // This is the message for a name nobody observes, so it shows that the error was posted
    // although there was no listener.
    EXPECT_TRUE(h.LogContains("Notify list not found in PostNotification.")) << "\"AdError\" reaches nobody";
    EXPECT_EQ(client->counts.shows, 0);
    EXPECT_EQ(client->counts.loads, 1) << "a new load starts";
    h.Frames(3);
    EXPECT_TRUE(listener->seen.empty()) << "the dropped request is never granted later";
}

TEST_F(RewardedVideoTest, ASecondRewardedVideoDestroysItselfAndTheFirstKeepsServing) {
    RewardedVideo& first = StartVideo();
    // The second object has its own name, so the lookup below can tell which of the two is gone.
    engine::GameObject& duplicate = h.Create("RewardedVideo (2)");
    duplicate.AddComponent<RewardedVideo>();
    h.Frames(2);
    EXPECT_EQ(RewardedVideo::rewardedVideoInstance(), &first);
    EXPECT_FALSE(h.rt().Find("RewardedVideo (2)"));
    // Still one: the duplicate gave way without initialising the advertising client again.
    EXPECT_EQ(client->counts.initializations, 1);
    Request("GetExtraFragment");
    EXPECT_EQ(listener->Names(), std::vector<std::string>{"GetExtraFragment"}) << "granted once, by the first";
}

TEST_F(RewardedVideoTest, CallbacksFromAnotherThreadReachTheGameOnTheMainThread) {
    // Set before the start, so the initialisation callback goes through the queue as well.
    client->fromOtherThread = true;
    StartVideo();
    ASSERT_EQ(client->counts.loads, 1);
    // Posted directly instead of through Request(), which would run a frame and deliver the
    // callbacks before the queue can be examined.
    zb::NotificationCenter::DefaultCenter().PostNotification(*listener, "RewardRequest", std::string("GetExtraBomb"));
    engine::MainThreadQueue& queue = h.rt().System<engine::MainThreadQueue>();
    // Blocks until both callbacks are queued, or fails after ten seconds. Without the wait, the
    // frame below could run before the other thread has handed them over.
    ASSERT_TRUE(queue.WaitForPending(2, std::chrono::seconds(10))) << "reward and close handed over";
    EXPECT_TRUE(listener->seen.empty()) << "nothing touches the game off the main thread";
    h.Frames(1);
    ASSERT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    // The test body runs the frames, so its own thread is the main thread here.
    EXPECT_EQ(listener->seen[0].thread, std::this_thread::get_id());
}

}  // namespace
