// Room in the queue for bombs won in play: the waiting bombs step back, the
// won bombs fly in as a train, the spent bomb whose blast won them goes, and
// the queue advances.

#include <gtest/gtest.h>

#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

TestLevel LevelWithBombs(int count) {
    TestLevel level;
    level.bombs.assign(static_cast<size_t>(count), "Bomb");
    return level;
}

// The hooked bomb is thrown and its blast catches the extra bomb.
engine::Ref<engine::GameObject> ThrowAndCatch(LevelScene& s) {
    zb::GameController& gc = s.gc();
    engine::Ref<engine::GameObject> spent = gc.levelBombs[0];
    gc.IsBombOnTheHook(false);
    gc.SetExtraBombCaptured(true);
    gc.RemoveBomb(*spent);
    return spent;
}

TEST(ExtraBombsQueue, WonBombsStepTheQueueBackAndTakeTheirPlace) {
    LevelScene s(LevelWithBombs(6));
    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(1.f);
    zb::GameController& gc = s.gc();
    const size_t slots = gc.bombPositions.size();
    ASSERT_EQ(slots, 6u);
    const engine::Ref<engine::GameObject> lastWaiting = gc.levelBombs[5];

    const engine::Ref<engine::GameObject> spent = ThrowAndCatch(s);
    ASSERT_TRUE(spent) << "the spent bomb stays while the won bombs come";
    EXPECT_EQ(gc.levelBombs.size(), 6u);
    EXPECT_FALSE(gc.extraBombCaptured);

    engine::GameObject& extra = s.h().Create("ExtraBomb");
    extra.transform().SetPosition({0.f, 2.f});
    gc.AddExtraBombs(gc.bombsPrefabs[0], 1, extra.transform());
    EXPECT_FALSE(extra.activeSelf()) << "the captured extra bomb goes";
    ASSERT_EQ(gc.levelBombs.size(), 7u);
    const engine::Ref<engine::GameObject> won = gc.levelBombs[1];
    EXPECT_LE((s.World(*won) - engine::Vec2(0.f, 2.f)).Length(), 10.f / 60.f + 1e-4f)
        << "made where the extra bomb was caught, already on its way at 10 units a second";
    EXPECT_TRUE(won->activeSelf());

    s.h().Frames(1);
    // The bomb pushed beyond the last slot waits hidden half a unit left of it.
    EXPECT_FALSE(lastWaiting->activeSelf());
    EXPECT_EQ(s.World(*lastWaiting), s.World(*gc.bombPositions[slots - 1]) + engine::Vec2(-0.5f, 0.f));

    ASSERT_TRUE(s.StepUntil([&] { return s.World(*won) == s.World(*gc.bombPositions[1]); }, 3.f));
    EXPECT_FLOAT_EQ(won->transform().localScale().x, gc.bombScales[1]);
    EXPECT_TRUE(spent);
    ASSERT_TRUE(s.StepUntil([&] { return !spent; }, 1.f)) << "then the spent bomb is destroyed";
    EXPECT_EQ(gc.levelBombs.size(), 6u);
    EXPECT_EQ(gc.levelBombs[0], won);

    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(1.f);
    EXPECT_EQ(s.World(*won), s.World(*gc.bombPositions[0])) << "the won bomb is hooked";
    EXPECT_TRUE(lastWaiting->activeSelf()) << "the hidden bomb came back into the last slot";
    EXPECT_EQ(s.World(*lastWaiting), s.World(*gc.bombPositions[slots - 1]));
}

TEST(ExtraBombsQueue, AThreeBombTrainArrivesInSlotsOneToThree) {
    LevelScene s(LevelWithBombs(2));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    ThrowAndCatch(s);
    engine::GameObject& extra = s.h().Create("ExtraBomb");
    extra.transform().SetPosition({1.f, 1.f});
    gc.AddExtraBombs(gc.bombsPrefabs[0], 3, extra.transform());
    ASSERT_EQ(gc.levelBombs.size(), 5u);
    ASSERT_TRUE(s.StepUntil([&] { return gc.levelBombs.size() == 4u; }, 6.f));
    ASSERT_TRUE(s.WaitForHook());
    s.h().Seconds(1.f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.World(*gc.levelBombs[i]), s.World(*gc.bombPositions[i])) << "bomb " << i;
        EXPECT_FLOAT_EQ(gc.levelBombs[i]->transform().localScale().x, gc.bombScales[i]) << "bomb " << i;
    }
}

TEST(ExtraBombsQueue, OnlyTheFirstSpentBombIsKeptForACapture) {
    LevelScene s(LevelWithBombs(3));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    const engine::Ref<engine::GameObject> first = ThrowAndCatch(s);
    const engine::Ref<engine::GameObject> second = gc.levelBombs[1];
    gc.RemoveBomb(*second);
    s.h().Frames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(gc.levelBombs.size(), 2u);
}

TEST(ExtraBombsQueue, ASpentBombRemovedBeforeItReportedDoesNotHoldBackTheNext) {
    LevelScene s(LevelWithBombs(2));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    // Caught by a blast whose bomb has not reported yet (mini bombs still
    // moving); the won bomb arrives first and the spent bomb is taken away.
    gc.IsBombOnTheHook(false);
    gc.SetExtraBombCaptured(true);
    engine::GameObject& extra = s.h().Create("ExtraBomb");
    gc.AddExtraBombs(gc.bombsPrefabs[0], 1, extra.transform());
    ASSERT_TRUE(s.StepUntil([&] { return gc.levelBombs.size() == 2u; }, 4.f));
    EXPECT_FALSE(gc.extraBombCaptured);
    ASSERT_TRUE(s.WaitForHook());
    const engine::Ref<engine::GameObject> next = gc.levelBombs[0];
    gc.IsBombOnTheHook(false);
    gc.RemoveBomb(*next);
    s.h().Frames(1);
    EXPECT_FALSE(next) << "the next spent bomb advances the queue as usual";
    EXPECT_EQ(gc.levelBombs.size(), 1u);
}

}  // namespace
}  // namespace zbtest
