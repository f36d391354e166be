// The autoplay player on the trial levels of test world 9, whose queues hold the
// special kinds: it wins them, and where a power gains something the found
// shots use it.

#include <gtest/gtest.h>

#include <algorithm>

#include "level/autoplay/AutoplayPlayer.h"
#include "scenes/AutoplayCommands.h"

namespace zb {
namespace {

AutoplaySettings TrialSettings() {
    AutoplaySettings s;
    s.replay.seed = 12345;
    s.replay.assetRoot = ZB_ASSET_ROOT;
    return s;
}

bool AnyShotUses(const LevelReport& report, bool (*uses)(const PowerMove&)) {
    return std::any_of(report.shots.begin(), report.shots.end(), [&](const PullCandidate& s) { return uses(s.power); });
}

TEST(AutoplayPowersTest, WinsTheTrialLevelsSplittingGreensAndSteeringGhosts) {
    const AutoplayPlayer player(OpenLevel, TrialSettings());
    const LevelReport green = player.Solve(9, 1);
    EXPECT_TRUE(green.won()) << Summary(green);
    EXPECT_TRUE(AnyShotUses(green, [](const PowerMove& m) { return m.taps.size() == 1; })) << Summary(green);

    const LevelReport ghost = player.Solve(9, 3);
    EXPECT_TRUE(ghost.won()) << Summary(ghost);
    EXPECT_TRUE(AnyShotUses(ghost, [](const PowerMove& m) { return m.steerSeconds > 0.f; })) << Summary(ghost);

    const LevelReport purple = player.Solve(9, 2);
    EXPECT_TRUE(purple.won()) << Summary(purple);

    // 9-1 queues green, plain, green, plain, plain: plain bombs get no move.
    ASSERT_GE(green.shots.size(), 4u);
    for (const size_t plain : {size_t{1}, size_t{3}}) EXPECT_TRUE(green.shots[plain].power.none()) << plain;
}

}  // namespace
}  // namespace zb
