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
    // One reward as it arrived. The event count and thread are copied at that moment because the
    // recorder keeps growing, and the order of event and reward could not be told afterwards.
    struct Seen {
        std::string name;
        size_t eventsBefore;
        std::thread::id thread;
    };

    // Reads the recorder without a null check, so analytics must be set before any reward can
    // arrive.
    void Granted(const zb::Notification& n) {
        seen.push_back({n.name, analytics->events().size(), std::this_thread::get_id()});
    }
    void NotEarned(const zb::Notification& n) {
        const std::string* reward = n.DataAs<std::string>();
        notEarned.push_back(reward ? *reward : "(no name)");
    }
    // Lists the granted rewards in order of arrival, so one comparison checks names, order and
    // count together. Rewards not earned are kept apart in notEarned.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) names.push_back(s.name);
        return names;
    }

    const zb::MemoryAnalyticsRecorder* analytics = nullptr;
    std::vector<Seen> seen;
    std::vector<std::string> notEarned;

    // Three names share one handler, which tells them apart by the notification's own name. The
    // table only maps names to handlers; the listener must also be added as an observer for each
    // name it is to hear.
    static constexpr zb::NotificationHandler<RewardListener> kNotificationHandlers[] = {
        {"GetExtraBomb", &RewardListener::Granted},
        {"InitialShow", &RewardListener::Granted},
        {"GetExtraFragment", &RewardListener::Granted},
        {"RewardNotEarned", &RewardListener::NotEarned},
    };
};

// Surrounds RewardedVideo with a recorder, a scripted ad client and a listener. Request posts
// "RewardRequest", the component shows an ad through the client, the client's callbacks wait for
// the main thread, and the next frame brings the answer to the listener. The component is created
// only by StartVideo, so a test can script the client beforehand.
class RewardedVideoTest : public ::testing::Test {
protected:
    // The services are installed before any RewardedVideo exists, since its start-up already uses
    // the client. The listener gets its recorder before it is registered, as Granted needs it.
    RewardedVideoTest() {
        analytics = &zb::Analytics::Of(h.rt()).Install<zb::MemoryAnalyticsRecorder>();
        client = &zb::Advertising::Of(h.rt()).Install<TestAdvertisingClient>();
        listener = &h.Create("Listener").AddComponent<RewardListener>();
        listener->analytics = analytics;
        for (const char* name : {"GetExtraBomb", "InitialShow", "GetExtraFragment", "RewardNotEarned"}) {
            zb::NotificationCenter::DefaultCenter().AddObserver(*listener, name);
        }
    }

    RewardedVideo& StartVideo() {
        RewardedVideo& video = h.Create("RewardedVideo").AddComponent<RewardedVideo>();
        h.Frames(2);  // its first frame, then the hand-over of the initialisation
        return video;
    }

    // Wraps the reward's name as a std::string, the type that NotEarned reads back. Call it after
    // StartVideo, or no RewardedVideo is there to take the request.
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
    // The first ad loads at start-up, ahead of any request.
    EXPECT_EQ(client->counts.loads, 1);
    EXPECT_EQ(client->counts.adUnitIds, std::vector<std::string>{"rewarded-ad-unit-placeholder"})
        << "from the settings";

    Request("GetExtraBomb");
    ASSERT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    ASSERT_EQ(analytics->Count(RewardedVideo::kFinishedEvent), 1u);
    EXPECT_EQ(analytics->events().back().name, RewardedVideo::kFinishedEvent);
    // Had the reward been posted first, eventsBefore would be one less than the final count.
    EXPECT_EQ(listener->seen[0].eventsBefore, analytics->events().size()) << "posted after the event was recorded";
    EXPECT_EQ(client->counts.loads, 2) << "a fresh ad loads once the watched one closes";
    // Extra frames give a late second grant the chance to show up.
    h.Frames(5);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST_F(RewardedVideoTest, AnAdClosedEarlyGrantsNothingAndLoadsANewAd) {
    StartVideo();
    // Outcomes are used up one per ad shown, in order. Without a script, as in the test above, the
    // ad counts as watched.
    client->outcomes = {Outcome::ClosedEarly};
    Request("GetExtraBomb");
    EXPECT_TRUE(listener->seen.empty());
    EXPECT_EQ(analytics->Count(RewardedVideo::kFinishedEvent), 0u);
    // One ad from start-up and one to replace the ad that was closed.
    EXPECT_EQ(client->counts.adsCreated, 2);
    EXPECT_EQ(client->counts.loads, 2);
}

// Every request gets exactly one answer: the reward's name when watched,
// "RewardNotEarned" with the reward's name every other way, an ad that never
// opens included (after the time limit, in real time).
TEST_F(RewardedVideoTest, EveryRequestIsAnsweredOnceByTheRewardOrByNotEarned) {
    struct Row {
        Outcome outcome;
        bool ready;
        bool granted;
        const char* label;
    };
    const Row rows[] = {
        {Outcome::Watched, true, true, "watched"},
        {Outcome::ClosedEarly, true, false, "closed early"},
        {Outcome::Failed, true, false, "failed to show"},
        {Outcome::NeverAnswered, true, false, "never answered"},
        {Outcome::Watched, false, false, "no ad yet"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row gets its own runtime, so no open ad, time limit or first RewardedVideo carries
        // over from the row before.
        engine::testing::Harness harness;
        zb::Analytics::Of(harness.rt()).Install<zb::MemoryAnalyticsRecorder>();
        auto& ads = zb::Advertising::Of(harness.rt()).Install<TestAdvertisingClient>();
        // Set before the component is created, because loading begins at start-up.
        ads.neverReady = !row.ready;
        ads.outcomes = {row.outcome};
        auto& heard = harness.Create("Listener").AddComponent<RewardListener>();
        // This is the fixture's recorder, not the one installed in this row's harness. It only
        // keeps Granted from reading a null pointer; eventsBefore is not checked here.
        heard.analytics = analytics;
        for (const char* name : {"GetExtraFragment", "RewardNotEarned"}) {
            zb::NotificationCenter::DefaultCenter().AddObserver(heard, name);
        }
        harness.Create("RewardedVideo").AddComponent<RewardedVideo>();
        harness.Frames(2);
        zb::NotificationCenter::DefaultCenter().PostNotification(heard, "RewardRequest",
                                                                 std::string("GetExtraFragment"));
        harness.Frames(2);
        // Two frames are not enough to give up on an ad that stays silent. Only after the limit,
        // plus a tenth of a second to be clearly past it, must "RewardNotEarned" arrive.
        if (row.outcome == Outcome::NeverAnswered) {
            EXPECT_TRUE(heard.notEarned.empty()) << "an ad may take a moment to open";
            harness.Seconds(RewardedVideo::kOpenTimeLimit + 0.1f);
        }
        EXPECT_EQ(heard.Names(), row.granted ? std::vector<std::string>{"GetExtraFragment"} : std::vector<std::string>{});
        EXPECT_EQ(heard.notEarned,
                  row.granted ? std::vector<std::string>{} : std::vector<std::string>{"GetExtraFragment"});
        // Waits out the limit once more for every row, so a timer left running after an answer
        // would show up as a second one.
        harness.Seconds(RewardedVideo::kOpenTimeLimit + 0.1f);
        EXPECT_EQ(heard.seen.size() + heard.notEarned.size(), 1u) << "answered once";
        // The row without a ready ad is left out, as it has no used ad to replace.
        if (row.ready) {
            EXPECT_EQ(ads.counts.adsCreated, 2) << "a fresh ad loads for the next request";
        }
    }
}

TEST_F(RewardedVideoTest, OnlyTheWatchedOneOfTwoRequestsIsGranted) {
    StartVideo();
    // The first request uses ClosedEarly and the second Watched, so a grant for "InitialShow"
    // would mean the two were mixed up.
    client->outcomes = {Outcome::ClosedEarly, Outcome::Watched};
    Request("InitialShow");
    Request("GetExtraBomb");
    EXPECT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    EXPECT_EQ(client->counts.shows, 2);
}

TEST_F(RewardedVideoTest, ARequestBeforeInitialisationIsRecordedAndDropped) {
    client->neverReady = true;
    RewardedVideo& video = StartVideo();
    EXPECT_FALSE(video.rewardedVideo);
    Request("GetExtraBomb");
    EXPECT_EQ(analytics->Count(RewardedVideo::kNotReadyEvent), 1u);
    EXPECT_TRUE(h.LogContains("Notify list not found in PostNotification.")) << "\"AdError\" reaches nobody";
    EXPECT_EQ(client->counts.shows, 0);
    // Start-up loaded nothing because the client never became ready, so this single load comes
    // from the request.
    EXPECT_EQ(client->counts.loads, 1) << "a new load starts";
    h.Frames(3);
    EXPECT_TRUE(listener->seen.empty()) << "the dropped request is never granted later";
}

TEST_F(RewardedVideoTest, ASecondRewardedVideoDestroysItselfAndTheFirstKeepsServing) {
    RewardedVideo& first = StartVideo();
    engine::GameObject& duplicate = h.Create("RewardedVideo (2)");
    duplicate.AddComponent<RewardedVideo>();
    h.Frames(2);
    EXPECT_EQ(RewardedVideo::rewardedVideoInstance(), &first);
    // The whole game object is gone, not just its component.
    EXPECT_FALSE(h.rt().Find("RewardedVideo (2)"));
    // Still one, so the duplicate left before it touched the ad client.
    EXPECT_EQ(client->counts.initializations, 1);
    Request("GetExtraFragment");
    EXPECT_EQ(listener->Names(), std::vector<std::string>{"GetExtraFragment"}) << "granted once, by the first";
}

TEST_F(RewardedVideoTest, CallbacksFromAnotherThreadReachTheGameOnTheMainThread) {
    client->fromOtherThread = true;
    StartVideo();
    ASSERT_EQ(client->counts.loads, 1);
    // Posted directly because Request would also run a frame, and the callbacks have to be seen
    // waiting first.
    zb::NotificationCenter::DefaultCenter().PostNotification(*listener, "RewardRequest", std::string("GetExtraBomb"));
    engine::MainThreadQueue& queue = h.rt().System<engine::MainThreadQueue>();
    // Blocks until three callbacks are queued, or fails after ten seconds. No frame runs
    // meanwhile, so the listener must still be empty on the next line.
    ASSERT_TRUE(queue.WaitForPending(3, std::chrono::seconds(10))) << "opening, reward and close handed over";
    EXPECT_TRUE(listener->seen.empty()) << "nothing touches the game off the main thread";
    // This frame runs the queued callbacks on the main thread, which is the test's own.
    h.Frames(1);
    ASSERT_EQ(listener->Names(), std::vector<std::string>{"GetExtraBomb"});
    EXPECT_EQ(listener->seen[0].thread, std::this_thread::get_id());
}

}  // namespace
