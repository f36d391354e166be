// Plays shipped levels end to end with a coarse search: the autoplay player
// must win them, and its branching search must agree with plain replays
// from the start.

#include <gtest/gtest.h>

#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/BranchingLevel.h"
#include "level/autoplay/LevelReplay.h"
#include "scenes/AutoplayCommands.h"

namespace zb {
namespace {

// A fixed seed lets separate runs be compared exactly; the tests override only the settings they
// vary.
AutoplaySettings CoarseSettings() {
    AutoplaySettings s;
    s.grid = {.minAngle = 185.f,
              .maxAngle = 260.f,
              .angleSteps = 6,
              .minReach = 0.6f,
              .maxReach = 1.f,
              .reachSteps = 3,
              .refineRounds = 1};
    s.replay.seed = 12345;
    s.replay.assetRoot = ZB_ASSET_ROOT;
    return s;
}

TEST(AutoplayLevelTest, WinsEarlyLevelsAndReplaysReachTheSameResult) {
    const AutoplaySettings settings = CoarseSettings();
    const AutoplayPlayer player(OpenLevel, settings);
    const LevelReplayRunner replays(OpenLevel, settings.replay);
    for (const int32_t level : {1, 5}) {
        const LevelReport report = player.Solve(1, level);
        ASSERT_TRUE(report.playable) << level;
        EXPECT_GT(report.bombs, 0);
        // A win may leave bombs unused, so the shot count is bounded by the bombs, not equal to
        // them.
        EXPECT_LE(report.shots.size(), static_cast<size_t>(report.bombs));
        EXPECT_GE(report.percent, 90) << Summary(report);
        EXPECT_GE(report.stars(), 1);

        // The found shots played from the start, in one continuous run, end
        // exactly where the search said they would.
        const ReplayOutcome again = replays.Run(1, level, report.shots);
        EXPECT_EQ(again.percent, report.percent) << Summary(report);
        EXPECT_EQ(again.shotsFired, static_cast<int32_t>(report.shots.size()));
        EXPECT_EQ(again.bombs, report.bombs);
    }
}

TEST(AutoplayLevelTest, BranchingAndReplayingTryTheSameCandidatesAlike) {
    AutoplaySettings settings = CoarseSettings();
    settings.grid = {.minAngle = 195.f,
                     .maxAngle = 245.f,
                     .angleSteps = 2,
                     .minReach = 0.7f,
                     .maxReach = 1.f,
                     .reachSteps = 2,
                     .refineRounds = 0};
    settings.replay.seed = 777;
    // Both searches get the same small grid and seed and differ only in branch, so a mismatch
    // points at the branching.
    AutoplaySettings replaying = settings;
    replaying.branch = false;
    const LevelReport branched = AutoplayPlayer(OpenLevel, settings).Solve(1, 14);
    const LevelReport replayed = AutoplayPlayer(OpenLevel, replaying).Solve(1, 14);
    EXPECT_EQ(branched.shots, replayed.shots);
    EXPECT_EQ(branched.percent, replayed.percent);
    // Guards against two empty results, which would also compare equal.
    EXPECT_GT(branched.percent, 0);
}

// Two runs with parallel set to 4 show that the search repeats itself; the third, with 1, shows
// that the setting changes nothing in the result. The first report is the reference, so its score
// and faults are checked before the others are compared with it.
TEST(AutoplayLevelTest, TheSameLevelSolvedTwiceAndWithOneCopyAtATimeEndsIdentically) {
    AutoplaySettings settings = CoarseSettings();
    settings.parallel = 4;
    AutoplaySettings alone = settings;
    alone.parallel = 1;
    const LevelReport first = AutoplayPlayer(OpenLevel, settings).Solve(1, 3);
    const LevelReport second = AutoplayPlayer(OpenLevel, settings).Solve(1, 3);
    const LevelReport single = AutoplayPlayer(OpenLevel, alone).Solve(1, 3);
    ASSERT_GT(first.percent, 0);
    EXPECT_EQ(first.faults, 0);
    for (const LevelReport* other : {&second, &single}) {
        EXPECT_EQ(other->shots, first.shots);
        // Comparing percentAfter and the number of replays also catches searches that took
        // different paths to the same final shots.
        EXPECT_EQ(other->percentAfter, first.percentAfter);
        EXPECT_EQ(other->percent, first.percent);
        EXPECT_EQ(other->replays, first.replays);
        EXPECT_EQ(other->faults, 0);
    }
}

TEST(AutoplayLevelTest, NearTheEndCopiesAndReplaysMeasureTheSameUnroundedShareAndApproach) {
    // Once little ground is left the search tells shots apart by the
    // unrounded share and by how close a missing bomb came: a forked copy
    // must report exactly what a replay from the start measures.
    const AutoplaySettings settings = CoarseSettings();
    const LevelReport solved = AutoplayPlayer(OpenLevel, settings).Solve(1, 3);
    ASSERT_GE(solved.shots.size(), 2u);
    // Dropping the last found shot recreates the state just before the finish. At least two shots
    // are required above so that this prefix is not empty.
    const std::vector<PullCandidate> kept(solved.shots.begin(), solved.shots.end() - 1);
    // The last shot the search found is tried beside two fixed pulls, so outcomes other than the
    // chosen one are compared too.
    const std::vector<PullCandidate> candidates{solved.shots.back(), {200.f, 0.9f}, {250.f, 1.f}};
    BranchingLevel branching(OpenLevel, settings.replay, 1, 3, 2);
    const std::vector<ReplayOutcome> copied = branching.Try(kept, candidates);
    const LevelReplayRunner replays(OpenLevel, settings.replay);
    ASSERT_EQ(copied.size(), candidates.size());
    bool approached = false;
    for (size_t i = 0; i < candidates.size(); ++i) {
        std::vector<PullCandidate> shots = kept;
        // Each replay fires the kept shots and then one candidate, the same sequence the copy
        // stands for; copied[i] belongs to candidates[i].
        shots.push_back(candidates[i]);
        const ReplayOutcome replayed = replays.Run(1, 3, shots);
        SCOPED_TRACE(Describe(candidates[i]));
        EXPECT_EQ(copied[i].percent, replayed.percent);
        EXPECT_EQ(copied[i].destroyedShare, replayed.destroyedShare);
        EXPECT_EQ(copied[i].closestApproach, replayed.closestApproach);
        // The percentage is the share rounded down: a share of 93.7 must report 93, as 93 <= 93.7
        // < 94.
        EXPECT_GE(replayed.destroyedShare, static_cast<float>(replayed.percent));
        EXPECT_LT(replayed.destroyedShare, static_cast<float>(replayed.percent + 1));
        // A negative approach counts as not measured, so one replay at zero or above is enough.
        approached = approached || replayed.closestApproach >= 0.f;
    }
    EXPECT_TRUE(approached) << "with little left the last shot's approach is measured";
    EXPECT_EQ(branching.faults(), 0);
}

TEST(AutoplayLevelTest, AMissingLevelIsReportedAsNotPlayable) {
    AutoplaySettings settings = CoarseSettings();
    settings.replay.maxSeconds = 40.f;
    const LevelReport report = AutoplayPlayer(OpenLevel, settings).Solve(9, 99);
    // Solve still returns a report for such a level, and its stars and shots must be empty as
    // well.
    EXPECT_FALSE(report.playable);
    EXPECT_EQ(report.stars(), 0);
    EXPECT_TRUE(report.shots.empty());
}

}  // namespace
}  // namespace zb
