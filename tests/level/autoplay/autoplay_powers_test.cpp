// The autoplay player on the trial levels of test world 9, whose queues hold the
// special kinds: it wins each of them using the power of its bombs, and the
// power is what made the shot: the same pulls without it destroy less.

#include <gtest/gtest.h>

#include <algorithm>

#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/LevelReplay.h"
#include "scenes/AutoplayCommands.h"

namespace zb {
namespace {

AutoplaySettings TrialSettings() {
    AutoplaySettings s;
    s.replay.seed = 12345;
    s.replay.assetRoot = ZB_ASSET_ROOT;
    return s;
}

TEST(AutoplayPowersTest, WinsEachTrialLevelWithThePowerOfItsBombs) {
    struct Case {
        int32_t level;
        BombPower power;
        // Shots after the powered one that the gain shows in: green minis go
        // off with the next blast.
        size_t shotsLater;
    };
    const Case cases[] = {{1, BombPower::Split, 1}, {2, BombPower::Drop, 0}, {3, BombPower::Steer, 0}};
    const AutoplaySettings settings = TrialSettings();
    const AutoplayPlayer player(OpenLevel, settings);
    const LevelReplayRunner replays(OpenLevel, settings.replay);
    for (const Case& c : cases) {
        SCOPED_TRACE("level 9-" + std::to_string(c.level));
        const LevelReport report = player.Solve(9, c.level);
        EXPECT_TRUE(report.won()) << Summary(report);
        const auto powered = std::find_if(report.shots.begin(), report.shots.end(),
                                          [&](const PullCandidate& s) { return PowerPlayed(s.power) == c.power; });
        ASSERT_NE(powered, report.shots.end()) << Summary(report);
        const auto shot = static_cast<size_t>(powered - report.shots.begin());
        const size_t upTo = std::min(shot + c.shotsLater + 1, report.shots.size());
        std::vector<PullCandidate> with(report.shots.begin(), report.shots.begin() + static_cast<std::ptrdiff_t>(upTo));
        std::vector<PullCandidate> without = with;
        without[shot].power = {};
        EXPECT_GT(replays.Run(9, c.level, with).percent, replays.Run(9, c.level, without).percent)
            << Describe(report.shots[shot]);
    }
}

TEST(AutoplayPowersTest, CopiesAndReplaysFromTheStartPlanTheSameDrops) {
    // What a flight tells about drops comes back from a copy of the level
    // through its pipe, or from a replay: the search must not tell them apart.
    AutoplaySettings settings = TrialSettings();
    settings.grid = {.minAngle = 210.f,
                     .maxAngle = 220.f,
                     .angleSteps = 3,
                     .minReach = 0.9f,
                     .maxReach = 1.f,
                     .reachSteps = 2,
                     .refineRounds = 0};
    settings.parallel = 3;
    AutoplaySettings replaying = settings;
    replaying.branch = false;
    const LevelReport branched = AutoplayPlayer(OpenLevel, settings).Solve(9, 2);
    const LevelReport replayed = AutoplayPlayer(OpenLevel, replaying).Solve(9, 2);
    EXPECT_EQ(branched.shots, replayed.shots);
    EXPECT_EQ(branched.percentAfter, replayed.percentAfter);
    EXPECT_TRUE(std::any_of(branched.shots.begin(), branched.shots.end(), [](const PullCandidate& s) {
        return PowerPlayed(s.power) == BombPower::Drop;
    })) << Summary(branched);
}

TEST(AutoplayPowersTest, PlainBombsGetNoMove) {
    // 9-1 queues green, plain, green, plain, plain.
    const LevelReport green = AutoplayPlayer(OpenLevel, TrialSettings()).Solve(9, 1);
    ASSERT_GE(green.shots.size(), 4u);
    for (const size_t plain : {size_t{1}, size_t{3}}) EXPECT_TRUE(green.shots[plain].power.none()) << plain;
}

}  // namespace
}  // namespace zb
