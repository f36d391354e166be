/*
 * Drives the notification hub from outside: tests register components for a name, post it and
 * compare the recorded handler calls with the expected list. Handlers append one line per call to
 * the vector behind g_calls, which the fixture points at its own list while a test runs. The
 * harness supplies objects, frames, scenes and the captured log. Because the list keeps call
 * order, the comparisons check sequence as well as recipients.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "support/NotificationCenter.h"
#include "support/NotificationReceiver.h"

namespace {

using zb::Notification;
using zb::NotificationCenter;
using zb::NotificationHandler;

// Every handler call, as "<object>/<behaviour>:<notification>".
std::vector<std::string>* g_calls = nullptr;

// Two names share the Other handler, so a recorded line takes its name from the notification and
// not from the method that ran. The label tells apart several listeners on one object.
class Listener : public engine::Component, public zb::NotificationReceiver<Listener> {
public:
    explicit Listener(std::string label = "L") : label(std::move(label)) {}

    // Records before running the hook, so lines caused by a nested post inside the hook come after
    // this listener's own line.
    void BombExplodes(const Notification& n) {
        Record(n);
        if (onBombExplodes) onBombExplodes(n);
    }
    void RewardRequest(const Notification& n) { Record(n); }
    void Other(const Notification& n) { Record(n); }

    static constexpr NotificationHandler<Listener> kNotificationHandlers[] = {
        {"BombExplodes", &Listener::BombExplodes},
        {"RewardRequest", &Listener::RewardRequest},
        {"MiniGBFinished", &Listener::Other},
        {"GetExtraFragment", &Listener::Other},
    };

    std::string label;
    std::function<void(const Notification&)> onBombExplodes;
    const Notification* last = nullptr;
    engine::Ref<engine::Component> lastSender;
    std::string lastData;

private:
    void Record(const Notification& n) {
        g_calls->push_back(gameObject().name() + "/" + label + ":" + n.name);
        lastSender = n.sender;
        lastData = n.DataAs<std::string>() ? *n.DataAs<std::string>() : "<none>";
    }
};

// A receiver that answers only "IsBombOnTheHook".
class HookCounter : public engine::Component, public zb::NotificationReceiver<HookCounter> {
public:
    void IsBombOnTheHook(const Notification& n) { g_calls->push_back(gameObject().name() + "/hook:" + n.name); }
    static constexpr NotificationHandler<HookCounter> kNotificationHandlers[] = {
        {"IsBombOnTheHook", &HookCounter::IsBombOnTheHook},
    };
};

// Has no handler table, so it can serve as a sender or as a sibling that the hub has to skip.
class Plain : public engine::Component {};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Cleared while the fixture and its list still exist, so the global does not outlive what it
    // points at.
    void TearDown() override { g_calls = nullptr; }

    // Each call makes a separate object, so listeners added this way do not share one. Tests that
    // need siblings add the components themselves.
    Listener& AddListener(const std::string& object, const std::string& label = "L") {
        return h.Create(object).AddComponent<Listener>(label);
    }
    NotificationCenter& hub() { return NotificationCenter::DefaultCenter(); }

    engine::testing::Harness h;
    std::vector<std::string> calls;
    // The initializer uses h, so h must stay declared above it. This object is not marked to
    // outlive a scene load, so the scene change test makes its own poster.
    engine::Component& poster = h.Create("Poster").AddComponent<Plain>();
};

// Objects are created as A, B, C but registered as C, A, B, so the expected order can only come
// from registration. Registering C again neither adds a call nor moves it from first place.
TEST_F(NotificationCenterTest, DeliversOncePerObserverInRegistrationOrderWithSenderAndData) {
    Listener& a = AddListener("A");
    Listener& b = AddListener("B");
    Listener& c = AddListener("C");
    hub().AddObserver(c, "BombExplodes");
    hub().AddObserver(a, "BombExplodes");
    hub().AddObserver(c, "BombExplodes");           // twice: still one delivery
    hub().AddObserver(b, "BombExplodes", &poster);  // the sender filters nothing

    hub().PostNotification(poster, "BombExplodes", std::string("Bomb 3"));

    EXPECT_EQ(calls, (std::vector<std::string>{"C/L:BombExplodes", "A/L:BombExplodes", "B/L:BombExplodes"}));
    EXPECT_EQ(a.lastSender.Get(), &poster);
    EXPECT_EQ(b.lastData, "Bomb 3");

    calls.clear();
    hub().PostNotification(Notification(poster, "BombExplodes"));
    EXPECT_EQ(c.lastData, "<none>");
    EXPECT_EQ(calls.size(), 3u);
}

// Registration picks the object, not the single component: only the second listener registers, yet
// the first one is called too, and earlier, because it was attached earlier.
TEST_F(NotificationCenterTest, EveryBehaviourOfTheObserversObjectWithTheHandlerRunsInAttachmentOrder) {
    engine::GameObject& bomb = h.Create("Bomb");
    bomb.AddComponent<Plain>();  // not a receiver: passed over
    Listener& first = bomb.AddComponent<Listener>("first");
    bomb.AddComponent<HookCounter>();  // a receiver without this handler
    Listener& second = bomb.AddComponent<Listener>("second");
    first.SetEnabled(false);                    // disabled behaviours receive too
    hub().AddObserver(second, "BombExplodes");  // only one of them registers

    hub().PostNotification(poster, "BombExplodes");

    EXPECT_EQ(calls, (std::vector<std::string>{"Bomb/first:BombExplodes", "Bomb/second:BombExplodes"}));
    // Siblings without a matching handler must not produce a log line as long as another one on
    // the object handles the name.
    EXPECT_FALSE(h.LogContains("PostNotification"));
}

TEST_F(NotificationCenterTest, InactiveObserverReceivesNothingButStaysRegistered) {
    engine::GameObject& parent = h.Create("Panel");
    Listener& child = h.Create("Label", &parent).AddComponent<Listener>();
    hub().AddObserver(child, "RewardRequest");

    // Switching off the parent leaves the child's own flag alone, so this checks activity through
    // the whole hierarchy.
    parent.SetActive(false);
    hub().PostNotification(poster, "RewardRequest", std::string("GetExtraBomb"));
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    hub().PostNotification(poster, "RewardRequest", std::string("GetExtraBomb"));
    // One line, not two: the post made while the panel was hidden is lost, not queued for later.
    EXPECT_EQ(calls, (std::vector<std::string>{"Label/L:RewardRequest"}));
    EXPECT_EQ(child.lastData, "GetExtraBomb");
}

// Registration order is SceneA, Survivor, SceneB, Late, so dead and live entries alternate.
// Dropping a dead entry while walking the list must not skip the live one right behind it.
TEST_F(NotificationCenterTest, SceneChangeDropsDestroyedObserversAtTheirTurnAndKeepsTheLiveOnesInOrder) {
    // Held as Ref because the objects are born inside the scene callback and die with the scene; a
    // Ref then tests false instead of dangling.
    engine::Ref<Listener> sceneA, sceneB;
    h.rt().scenes().Register("Level", [&](engine::Runtime& rt) {
        sceneA.Reset(&rt.CreateObject("SceneA").AddComponent<Listener>());
        sceneB.Reset(&rt.CreateObject("SceneB").AddComponent<Listener>());
    });
    h.rt().scenes().Register("Menu", [](engine::Runtime&) {});
    h.rt().scenes().LoadScene("Level");
    Listener& survivor = AddListener("Survivor");
    h.rt().DontDestroyOnLoad(survivor.gameObject());
    engine::Component& lastingPoster = h.Create("LastingPoster").AddComponent<Plain>();
    h.rt().DontDestroyOnLoad(lastingPoster.gameObject());
    hub().AddObserver(*sceneA, "BombExplodes");
    hub().AddObserver(survivor, "BombExplodes");
    hub().AddObserver(*sceneB, "BombExplodes");
    Listener& late = AddListener("Late");
    h.rt().DontDestroyOnLoad(late.gameObject());
    hub().AddObserver(late, "BombExplodes");

    h.rt().scenes().LoadScene("Menu");
    ASSERT_FALSE(sceneA);
    // Holds before any post has been made, so the dead entries are already left out of this count.
    EXPECT_EQ(hub().ObserversOf("BombExplodes").size(), 2u);  // the live ones

    hub().PostNotification(lastingPoster, "BombExplodes");
    EXPECT_EQ(calls, (std::vector<std::string>{"Survivor/L:BombExplodes", "Late/L:BombExplodes"}));

    // The dead entries are gone; when nobody is left the name keeps its entry.
    survivor.runtime().Destroy(survivor.gameObject());
    late.runtime().Destroy(late.gameObject());
    // Destruction takes effect when a frame runs, so without this frame the two listeners would
    // still be there for the next post.
    h.Frames(1);
    hub().PostNotification(lastingPoster, "BombExplodes");
    EXPECT_TRUE(hub().HasEntry("BombExplodes"));
    // The post before this one met the two dead entries; this one meets a list with nobody in it.
    // It stays quiet because the name is still known, unlike after RemoveObserver takes out the
    // last observer, where the entry goes and a post is logged.
    hub().PostNotification(lastingPoster, "BombExplodes");
    EXPECT_FALSE(h.LogContains("Notify list not found"));
}

TEST_F(NotificationCenterTest, NestedPostsCompleteFirstAndListChangesAffectOnlyLaterPosts) {
    Listener& a = AddListener("A");
    Listener& b = AddListener("B");
    Listener& newcomer = AddListener("New");
    Listener& rewards = AddListener("R");
    hub().AddObserver(a, "BombExplodes");
    hub().AddObserver(b, "BombExplodes");
    hub().AddObserver(rewards, "RewardRequest");
    // Changes the list while the hub is delivering from it. The first post therefore still reaches
    // B and not New, and R's line lands between A and B because the inner post finishes before the
    // outer one moves on.
    a.onBombExplodes = [&](const Notification&) {
        hub().RemoveObserver(b, "BombExplodes");      // b is still called in this post
        hub().AddObserver(newcomer, "BombExplodes");  // newcomer only from the next one
        hub().PostNotification(a, "RewardRequest", std::string("InitialShow"));
    };

    hub().PostNotification(poster, "BombExplodes");
    EXPECT_EQ(calls, (std::vector<std::string>{"A/L:BombExplodes", "R/L:RewardRequest", "B/L:BombExplodes"}));
    EXPECT_EQ(rewards.lastSender.Get(), &a);

    calls.clear();
    // With the hook left in place the second post would send RewardRequest again and add a line
    // for R.
    a.onBombExplodes = nullptr;
    hub().PostNotification(poster, "BombExplodes");
    EXPECT_EQ(calls, (std::vector<std::string>{"A/L:BombExplodes", "New/L:BombExplodes"}));
}

TEST_F(NotificationCenterTest, BadNamesAndUnknownNamesAreLoggedAndChangeNothing) {
    Listener& a = AddListener("A");
    hub().AddObserver(a, "");
    EXPECT_EQ(h.LogCount("Null name specified for notification in AddObserver."), 1u);
    EXPECT_FALSE(hub().HasEntry(""));

    hub().PostNotification(poster, "");
    EXPECT_EQ(h.LogCount("Null name sent to PostNotification."), 1u);

    hub().PostNotification(poster, "AdError");
    // Counted rather than just looked for, because the same message has to appear a second time
    // further down.
    EXPECT_EQ(h.LogCount("Notify list not found in PostNotification."), 1u);
    EXPECT_FALSE(h.LogContains("AdError"));  // the name is not appended

    hub().AddObserver(a, "MiniGBFinished");
    hub().RemoveObserver(AddListener("Stranger"), "MiniGBFinished");  // not registered: no effect
    EXPECT_TRUE(hub().HasEntry("MiniGBFinished"));
    // Removing the last registered observer drops the whole entry, so the post that follows counts
    // as one to an unknown name.
    hub().RemoveObserver(a, "MiniGBFinished");
    EXPECT_FALSE(hub().HasEntry("MiniGBFinished"));
    hub().PostNotification(poster, "MiniGBFinished");
    EXPECT_EQ(h.LogCount("Notify list not found in PostNotification."), 2u);
    EXPECT_TRUE(calls.empty());
}

// Follows one hub through its life: absent until the first DefaultCenter call, the same instance
// afterwards, kept with its observers over a scene load, then replaced.
TEST_F(NotificationCenterTest, HubIsMadeOnFirstUseSurvivesSceneChangesAndIsRebuiltEmptyAfterItsObjectDies) {
    // Works only because neither the fixture nor its members ask for the hub during setup.
    EXPECT_EQ(h.rt().Find(NotificationCenter::kObjectName), nullptr);
    NotificationCenter& first = hub();
    engine::GameObject* object = h.rt().Find(NotificationCenter::kObjectName);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<NotificationCenter>(), &first);
    EXPECT_EQ(&hub(), &first);

    Listener& survivor = AddListener("Survivor");
    h.rt().DontDestroyOnLoad(survivor.gameObject());
    first.AddObserver(survivor, "GetExtraFragment");
    h.rt().scenes().Register("Home", [](engine::Runtime&) {});
    h.rt().scenes().LoadScene("Home");
    ASSERT_EQ(&hub(), &first);
    EXPECT_EQ(hub().ObserversOf("GetExtraFragment").size(), 1u);

    // After the next frame both object and first refer to something destroyed. The new hub is
    // therefore judged by its contents, not by comparing addresses, which could happen to be
    // reused.
    h.rt().Destroy(*object);
    h.Frames(1);
    NotificationCenter& second = hub();
    EXPECT_FALSE(second.HasEntry("GetExtraFragment"));
    EXPECT_EQ(h.rt().FindObjectsOfType<NotificationCenter>().size(), 1u);
}

TEST_F(NotificationCenterTest, RegisteringForANameNoBehaviourOfTheObjectHandlesIsReportedAndKept) {
    std::vector<std::string> reports;
    // The setter hands back the reporter it replaces. It is kept so the suite's own one, which
    // fails the running test, can be put back.
    const NotificationCenter::UnhandledObserverReport suite =
        NotificationCenter::SetUnhandledObserverReport([&](const std::string& message) { reports.push_back(message); });

    engine::GameObject& bomb = h.Create("Bomb");
    Plain& plain = bomb.AddComponent<Plain>();
    HookCounter& counter = bomb.AddComponent<HookCounter>();
    hub().AddObserver(plain, "IsBombOnTheHook");  // a sibling handles it: fine
    hub().AddObserver(counter, "IsBombOnTheHook");
    EXPECT_TRUE(reports.empty());

    // HookCounter's table has a single name, and this is not it; nothing else on the object
    // handles it either.
    hub().AddObserver(counter, "GetExtraBomb");
    hub().AddObserver(h.Create("Stranger").AddComponent<Plain>(), "BombExplodes");
    EXPECT_EQ(reports,
              (std::vector<std::string>{"observer 'Bomb' registered for \"GetExtraBomb\" has no handler for it",
                                        "observer 'Stranger' registered for \"BombExplodes\" has no handler for it"}));
    EXPECT_EQ(hub().ObserversOf("GetExtraBomb").size(), 1u) << "the registration itself is kept";

    // Without a reporter (in play) it is an error line.
    NotificationCenter::SetUnhandledObserverReport(nullptr);
    hub().AddObserver(counter, "AdError");
    // Must run before the test returns, or the reporter set by the suite would stay switched off
    // for the tests after this one.
    NotificationCenter::SetUnhandledObserverReport(suite);
    EXPECT_TRUE(h.LogContains("observer 'Bomb' registered for \"AdError\" has no handler for it"));
}

}  // namespace
