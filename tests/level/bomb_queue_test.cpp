// The bomb queue of the level scene: bombs appear at the hook, travel to
// their slots one by one, the first is hooked and armed, the switch swaps
// the first two, and a spent bomb makes the queue advance.

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CircleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"

namespace zbtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Replaces whatever bombs a default level has with `count` plain ones, so a test's slot numbers
// depend on its own count alone.
TestLevel LevelWithBombs(int count) {
    TestLevel level;
    level.bombs.assign(static_cast<size_t>(count), "Bomb");
    return level;
}

// Reads the touch area's size. The bomb must carry a CircleCollider, as the pointer is used
// unchecked.
float ColliderRadius(const engine::GameObject& bomb) { return bomb.GetComponent<engine::CircleCollider>()->radius(); }
// A bomb counts as armed when its Bomb component is enabled, which is separate from the object
// being active: a waiting bomb can be visible and still unarmed.
bool Armed(const engine::GameObject& bomb) { return bomb.GetComponent<zb::Bomb>()->enabled(); }

// Gives the centre in screen coordinates, the space in which Tap presses, unlike the world
// positions used for bombs and slots.
engine::Vec2 ButtonCentre(const engine::ui::Button& button) {
    return engine::ui::RectTransform::Of(button.gameObject())->placement().screenBounds.Center();
}

TEST(BombQueue, BombsLeaveTheHookOneByOneAndTheFirstIsArmed) {
    LevelScene s(LevelWithBombs(3));
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    // Watching starts before the first frame, so the counts below cover the whole run from loading
    // on.
    watcher.Watch("IsBombOnTheHook");
    s.h().Frames(1);

    zb::GameController& gc = s.gc();
    ASSERT_EQ(gc.levelBombs.size(), 3u);
    const engine::Vec2 hook = s.World(*gc.bombPositions[0]);
    for (const auto& bomb : gc.levelBombs) {
        EXPECT_FALSE(bomb->activeSelf()) << "bombs wait hidden under the loading overlay";
        EXPECT_EQ(s.World(*bomb), hook);
        EXPECT_FALSE(Armed(*bomb));
    }

    // -1 means not seen yet. Each time is written once, at the first look that finds the bomb
    // active or the hook ready.
    std::vector<double> shownAt(3, -1.0);
    double hookedAt = -1.0;
    float longestStep = 0.f;
    engine::Vec2 lastOfThird = s.World(*gc.levelBombs[2]);
    // The condition doubles as a probe: it samples the bombs each time it is asked and ends the
    // run only when the hook is ready. Times are therefore known to about a frame, which is why
    // the checks below allow 1.5 to 2 frames.
    ASSERT_TRUE(s.StepUntil([&] {
        const double now = s.rt().time().unscaledTime;
        for (size_t i = 0; i < 3; ++i) {
            if (shownAt[i] < 0 && gc.levelBombs[i]->activeSelf()) shownAt[i] = now;
        }
        const engine::Vec2 third = s.World(*gc.levelBombs[2]);
        // Keeps the third bomb's largest move between two looks. It leaves about 0.2 s after the
        // first and the hook is ready at 0.5 s, so some 0.3 s of its travel is sampled.
        longestStep = std::max(longestStep, (third - lastOfThird).Length());
        lastOfThird = third;
        if (hookedAt < 0 && gc.isBombOnTheHook) hookedAt = now;
        return hookedAt >= 0;
    }));

    EXPECT_NEAR(shownAt[0], 2.5, 2 * kFrame) << "the queue starts when the overlay goes, 2.5 s in";
    EXPECT_NEAR(shownAt[1] - shownAt[0], 0.1, 1.5 * kFrame);
    EXPECT_NEAR(shownAt[2] - shownAt[1], 0.1, 1.5 * kFrame);
    EXPECT_NEAR(hookedAt - shownAt[0], 0.5, 2 * kFrame) << "ready half a second after the first bomb moved";
    // At 60 frames per second a full step is 15 / 60 = 0.25 units. The longest must lie between
    // 0.225 and 0.25, so a bomb that jumps to its slot fails and so does one that crawls.
    EXPECT_LE(longestStep, 15.f * static_cast<float>(kFrame) + 1e-4f) << "bombs travel at 15 units per second";
    EXPECT_GT(longestStep, 15.f * static_cast<float>(kFrame) * 0.9f);

    EXPECT_EQ(watcher.Count("IsBombOnTheHook"), 1);
    EXPECT_TRUE(gc.switchButton->interactable());
    EXPECT_TRUE(gc.extraBombButton->GetComponent<engine::ui::Button>()->interactable());

    // The hook can be ready while later bombs are still travelling, so they get another second
    // before their places and scales are compared.
    s.h().Seconds(1.f);
    for (size_t i = 0; i < 3; ++i) {
        engine::GameObject& bomb = *gc.levelBombs[i];
        EXPECT_EQ(s.World(bomb), s.World(*gc.bombPositions[i])) << "bomb " << i;
        EXPECT_FLOAT_EQ(bomb.transform().localScale().x, gc.bombScales[i]) << "bomb " << i;
        EXPECT_EQ(Armed(bomb), i == 0) << "bomb " << i;
    }
    EXPECT_FLOAT_EQ(ColliderRadius(*gc.levelBombs[0]), 3.f) << "a large touch area on the hook";
    EXPECT_EQ(watcher.Count("IsBombOnTheHook"), 1);
}

TEST(BombQueue, BombsBeyondTheLastSlotStayHidden) {
    LevelScene s(LevelWithBombs(8));
    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(1.f);
    const auto& bombs = s.gc().levelBombs;
    ASSERT_EQ(bombs.size(), 8u);
    // Indices 0 to 5 have a slot and show; 6 and 7 stay in the list but inactive.
    for (size_t i = 0; i < bombs.size(); ++i) EXPECT_EQ(bombs[i]->activeSelf(), i < 6) << "bomb " << i;
}

TEST(BombQueue, SwitchSwapsTheFirstTwoAndReArmsTheHook) {
    TestLevel level;
    level.bombs = {"Bomb", "PurpleBomb", "Bomb"};
    LevelScene s(level);
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("IsBombOnTheHook");
    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(0.5f);
    zb::GameController& gc = s.gc();
    // References to the objects themselves are kept, because the switch changes which bomb each
    // index of levelBombs names.
    engine::Ref<engine::GameObject> plain = gc.levelBombs[0];
    engine::Ref<engine::GameObject> purple = gc.levelBombs[1];

    s.h().Tap(ButtonCentre(*gc.switchButton));
    // The list is already swapped when the tap returns, while the bombs still have to travel. The
    // checks up to the next step look at that state in between.
    ASSERT_EQ(gc.levelBombs[0], purple);
    ASSERT_EQ(gc.levelBombs[1], plain);
    EXPECT_FALSE(gc.switchButton->interactable()) << "no second switch while the first runs";
    EXPECT_FALSE(Armed(*plain));
    EXPECT_FLOAT_EQ(ColliderRadius(*plain), 0.4f);
    EXPECT_FALSE(Armed(*purple)) << "armed only once it has arrived";

    // The button coming back marks the end of the switch, so the purple bomb must be armed by
    // then.
    ASSERT_TRUE(s.StepUntil([&] { return gc.switchButton->interactable(); }, 1.f));
    EXPECT_TRUE(Armed(*purple));
    EXPECT_FLOAT_EQ(ColliderRadius(*purple), 3.f);
    EXPECT_EQ(purple->GetChild(0)->GetComponent<engine::Animator>()->currentState(), "PurpleON");

    s.h().Seconds(0.5f);
    EXPECT_EQ(s.World(*purple), s.World(*gc.bombPositions[0]));
    EXPECT_EQ(s.World(*plain), s.World(*gc.bombPositions[1]));
    // Scale belongs to the slot and not to the bomb: 12 on the hook and 12.5 in the second place,
    // so both bombs change size as they trade places.
    EXPECT_FLOAT_EQ(purple->transform().localScale().x, 12.f);
    EXPECT_FLOAT_EQ(plain->transform().localScale().x, 12.5f);
    EXPECT_TRUE(gc.isBombOnTheHook) << "the hook stays ready through a switch";
    EXPECT_EQ(watcher.Count("IsBombOnTheHook"), 1) << "a switch is not a new bomb on the hook";
}

TEST(BombQueue, SwitchIsUnusableWithASingleBomb) {
    LevelScene s(LevelWithBombs(1));
    ASSERT_TRUE(s.WaitForHook());
    EXPECT_FALSE(s.gc().switchButton->interactable());
}

TEST(BombQueue, ASpentBombIsDestroyedAndTheNextOneHooked) {
    LevelScene s(LevelWithBombs(3));
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("IsBombOnTheHook");
    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(0.5f);
    zb::GameController& gc = s.gc();
    // These references do not keep their objects alive: `spent` tests false once its bomb is
    // destroyed, which is checked below.
    engine::Ref<engine::GameObject> spent = gc.levelBombs[0];
    engine::Ref<engine::GameObject> next = gc.levelBombs[1];

    // What a bomb does: the hook empties at its release, it reports when its
    // explosion is over.
    gc.IsBombOnTheHook(false);
    gc.RemoveBomb(*spent);
    // Destruction is checked only after a frame has passed.
    s.h().Frames(1);
    EXPECT_FALSE(spent) << "the spent bomb is destroyed";
    ASSERT_EQ(gc.levelBombs.size(), 2u);
    EXPECT_EQ(gc.levelBombs[0], next);

    const double from = s.rt().time().unscaledTime;
    ASSERT_TRUE(s.WaitForHook());
    // The same half second as at the start of a level, but without the 2.5 s of overlay. The clock
    // is read a frame after the removal, hence the wider margin of three frames.
    EXPECT_NEAR(s.rt().time().unscaledTime - from, 0.5, 3 * kFrame);
    EXPECT_TRUE(Armed(*next));
    // One for the first bomb and one for this one; emptying the hook with false in between adds
    // nothing to the count.
    EXPECT_EQ(watcher.Count("IsBombOnTheHook"), 2);
    s.h().Seconds(0.5f);
    EXPECT_EQ(s.World(*next), s.World(*gc.bombPositions[0]));
    EXPECT_FLOAT_EQ(next->transform().localScale().x, 12.f);
}

TEST(BombQueue, TheLastSpentBombEndsTheLevelWithoutPlacingAnother) {
    LevelScene s(LevelWithBombs(1));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    gc.IsBombOnTheHook(false);
    gc.RemoveBomb(*gc.levelBombs[0]);
    EXPECT_TRUE(gc.levelBombs.empty());
    EXPECT_TRUE(gc.isLevelFinished);
    // Three times the half second an advance takes, so a bomb wrongly placed after the end would
    // be on the hook by now.
    s.h().Seconds(1.5f);
    EXPECT_FALSE(gc.isBombOnTheHook);
    EXPECT_TRUE(gc.levelFailedPanel->activeSelf());
}

TEST(BombQueue, ResetBombToQueueUnhooksWithoutMoving) {
    // Two bombs are needed: with one the switch is unusable anyway, and the check that the reset
    // disables it would prove nothing.
    LevelScene s(LevelWithBombs(2));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    engine::GameObject& first = *gc.levelBombs[0];
    const engine::Vec2 at = s.World(first);
    gc.ResetBombToQueue();
    EXPECT_FALSE(gc.isBombOnTheHook);
    EXPECT_FALSE(Armed(first));
    EXPECT_FLOAT_EQ(ColliderRadius(first), 0.4f);
    EXPECT_FALSE(gc.switchButton->interactable());
    EXPECT_FALSE(gc.extraBombButton->GetComponent<engine::ui::Button>()->interactable());
    // Ten frames at 15 units per second would carry a moving bomb up to 2.5 units, so any travel
    // started by the reset would show.
    s.h().Frames(10);
    EXPECT_EQ(s.World(first), at);
}

}  // namespace
}  // namespace zbtest

namespace zbtest {
namespace {

// A bomb thrown out of the view (here backwards, off the left edge) is known
// lost as soon as it is past the edge: the next bomb comes to the hook at
// once instead of after a spin that slows down unseen, and the launcher says
// it is reloading meanwhile; a press on the play area while it reloads shows
// the same sign.
TEST(BombQueue, ABombLostOutOfViewBringsTheNextAtOnceAndTheLauncherShowsItIsReloading) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    // Held as a reference because the bomb is destroyed during the run below; Get() then gives
    // null, and lastSeenX keeps the last position read.
    const engine::Ref<engine::GameObject> thrown(&s.HookedBomb());
    ASSERT_FALSE(gc.reloadIndicator->activeSelf());
    s.Pull(s.World(s.Hook()) + engine::Vec2{1.2f, -1.2f});  // flies up and to the left

    const float leftEdge = engine::Camera::Main()->WorldView().x;
    float lastSeenX = s.World(*thrown.Get()).x;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            if (const engine::GameObject* bomb = thrown.Get()) lastSeenX = s.World(*bomb).x;
            // The default level must start with three bombs: two left means the thrown one was
            // removed.
            return gc.levelBombs.size() == 2;
        },
        6.f))
        << "the lost bomb is spent";
    EXPECT_LT(lastSeenX, leftEdge) << "it was out of view when it was given up";
    EXPECT_TRUE(gc.reloadIndicator->activeSelf());

    int frames = 0;
    // The cap of 600 frames only keeps a hook that never gets ready from hanging the test; the
    // real limit is the 60 frames checked after the loop.
    while (!gc.isBombOnTheHook && frames < 600) {
        s.h().Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60) << "ready within a second of being known lost";
    EXPECT_FALSE(gc.reloadIndicator->activeSelf()) << "gone once the bomb is ready";

    // A press on the play area while a thrown bomb flies and another waits.
    s.Pull(s.World(s.Hook()) + engine::Vec2{-1.f, -1.f});
    s.h().Seconds(0.3f);
    ASSERT_FALSE(gc.isBombOnTheHook);
    // The sign must still be off during the flight, otherwise the check after the tap could not
    // show that the press turned it on.
    EXPECT_FALSE(gc.reloadIndicator->activeSelf());
    s.h().Tap({640.f, 600.f});
    EXPECT_TRUE(gc.reloadIndicator->activeSelf()) << "the press is answered";
}

}  // namespace
}  // namespace zbtest
