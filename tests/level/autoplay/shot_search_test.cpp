#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/autoplay/ShotSearch.h"

namespace zb {
namespace {

// A pretend level: every shot adds ground destroyed by how close its pull
// comes to a sweet spot, and the sweet spot moves with each shot, as if the
// ground left over were somewhere else each time.
struct FakeLevel {
    std::vector<PullCandidate> sweetSpots;
    float gainAtSpot = 40.f;
    int32_t bombs = 3;
    int replays = 0;
    std::vector<std::vector<PullCandidate>> seen{};

    ReplayOutcome operator()(const std::vector<PullCandidate>& shots) {
        ++replays;
        seen.push_back(shots);
        ReplayOutcome o;
        o.bombs = bombs;
        float percent = 0.f;
        for (size_t i = 0; i < shots.size() && static_cast<int32_t>(i) < bombs; ++i) {
            const PullCandidate& spot = sweetSpots[std::min(i, sweetSpots.size() - 1)];
            const float miss = std::abs(shots[i].angleDegrees - spot.angleDegrees) / 10.f +
                               std::abs(shots[i].reach - spot.reach) / 0.2f;
            percent += std::max(0.f, gainAtSpot * (1.f - miss * 0.25f));
            ++o.shotsFired;
            if (percent >= 100.f) break;
        }
        o.percent = std::min(100, static_cast<int32_t>(percent));
        o.levelOver = o.percent >= 100 || o.shotsFired >= bombs;
        return o;
    }
};

const PullGrid kGrid{.minAngle = 180.f,
                     .maxAngle = 270.f,
                     .angleSteps = 4,
                     .minReach = 0.4f,
                     .maxReach = 1.f,
                     .reachSteps = 3,
                     .refineRounds = 2};

TEST(ShotSearchTest, RefinementFindsSpotsBetweenGridPointsAndShotsBuildOnTheKeptOnes) {
    FakeLevel level{.sweetSpots = {{196.f, 0.56f}, {252.f, 0.9f}, {227.f, 0.62f}}};
    const SearchResult result = SearchShots(level.bombs, TrialByReplays(std::ref(level)), kGrid);
    ASSERT_EQ(result.shots.size(), 3u);
    // Coarse grid points alone (180/210/240/270 x 0.4/0.7/1.0) give at most
    // 40 * (1 - (14/10 + 0.14/0.2) / 4) = 19 for the first spot; refining
    // must get much closer on every shot.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(result.shots[i].angleDegrees, level.sweetSpots[i].angleDegrees, 8.f) << i;
        EXPECT_NEAR(result.shots[i].reach, level.sweetSpots[i].reach, 0.16f) << i;
    }
    EXPECT_GT(result.percent, 90);
    ASSERT_EQ(result.percentAfter.size(), 3u);
    EXPECT_LT(result.percentAfter[0], result.percentAfter[1]);
    EXPECT_EQ(result.percentAfter.back(), result.percent);
    EXPECT_EQ(result.replays, level.replays);
    // Every try of shot 2 replays the shot kept first.
    for (const auto& shots : level.seen) {
        if (shots.size() >= 2) {
            EXPECT_EQ(shots[0], result.shots[0]);
        }
    }
}

TEST(ShotSearchTest, StopsAtOneHundredPercentWithoutSpendingTheOtherBombs) {
    FakeLevel level{.sweetSpots = {{210.f, 0.7f}}, .gainAtSpot = 110.f, .bombs = 5};
    const SearchResult result = SearchShots(level.bombs, TrialByReplays(std::ref(level)), kGrid);
    // 210 degrees x 0.7 is the fifth grid point.
    EXPECT_EQ(result.shots, (std::vector<PullCandidate>{CoarsePulls(kGrid)[4]}));
    EXPECT_EQ(result.percent, 100);
    // The coarse grid was tried once and no refinement was needed.
    EXPECT_EQ(result.replays, 12);
}

TEST(ShotSearchTest, CandidatesThatCannotBeFiredAreNeverKept) {
    // Only pulls with a long reach go out; shorter ones would score more.
    auto replay = [](const std::vector<PullCandidate>& shots) {
        ReplayOutcome o;
        o.bombs = 2;
        for (const PullCandidate& s : shots) {
            if (s.reach < 0.9f) break;
            ++o.shotsFired;
        }
        o.percent = o.shotsFired == static_cast<int32_t>(shots.size()) ? 10 * o.shotsFired : 99;
        return o;
    };
    const SearchResult result = SearchShots(2, TrialByReplays(replay), kGrid);
    ASSERT_EQ(result.shots.size(), 2u);
    for (const PullCandidate& s : result.shots) EXPECT_GE(s.reach, 0.9f);
    EXPECT_EQ(result.percent, 20);

    // When nothing can be fired the search ends with no shot at all.
    auto stuck = [](const std::vector<PullCandidate>&) { return ReplayOutcome{.percent = 0, .shotsFired = 0}; };
    EXPECT_TRUE(SearchShots(3, TrialByReplays(stuck), kGrid).shots.empty());
}

TEST(ShotSearchTest, TiesGoToTheEarliestCandidate) {
    auto flat = [](const std::vector<PullCandidate>& shots) {
        return ReplayOutcome{.percent = 30, .shotsFired = static_cast<int32_t>(shots.size()), .bombs = 1};
    };
    const SearchResult result = SearchShots(1, TrialByReplays(flat), kGrid);
    EXPECT_EQ(result.shots, (std::vector<PullCandidate>{CoarsePulls(kGrid).front()}));
}

TEST(ShotSearchTest, AtNinetyNinePercentTheShotsGoWhereTheLastPixelsAre) {
    // The first shot reaches 99 % anywhere. What is left are crumbs: a later
    // shot clears the more of them the closer it comes to 228 deg x 0.62,
    // between the grid's points, and all of them when it comes close enough;
    // but the percentage, rounded down, shows 99 until none is left. Only
    // the unrounded share leads the refinement there.
    auto level = [](const std::vector<PullCandidate>& shots) {
        ReplayOutcome o;
        o.bombs = 3;
        float left = 100.f;  // crumbs left, in pixels of a 10000-pixel ground
        for (size_t i = 0; i < shots.size(); ++i) {
            ++o.shotsFired;
            if (i == 0) {
                left = 60.f;
                continue;
            }
            const float miss = std::abs(shots[i].angleDegrees - 228.f) / 30.f + std::abs(shots[i].reach - 0.62f) / 0.6f;
            left = miss < 0.25f ? 0.f : left * std::min(miss, 1.f);
        }
        o.destroyedShare = 100.f - left / 100.f;
        o.percent = left > 0.f ? 99 : 100;
        o.levelOver = o.percent == 100 || o.shotsFired >= o.bombs;
        return o;
    };
    const SearchResult result = SearchShots(3, TrialByReplays(level), kGrid);
    ASSERT_EQ(result.shots.size(), 2u) << "100 % was reached with the second bomb, the third is spare";
    EXPECT_EQ(result.percent, 100);
    EXPECT_EQ(result.percentAfter, (std::vector<int32_t>{99, 100}));
}

TEST(ShotSearchTest, ShotsThatAllMissTheLastCrumbsHomeInOnWhereTheirBombPassedClosest) {
    // After a first shot at 99 % one crumb is left. Only a pull within
    // 0.6 deg and 0.02 of 229.5 deg x 0.8, far from the grid's points,
    // touches it; every other shot misses and destroys nothing. A miss
    // tells how close its bomb came: that is all there is to aim by.
    auto level = [](bool approachMeasured) {
        return [approachMeasured](const std::vector<PullCandidate>& shots) {
            ReplayOutcome o;
            o.bombs = 2;
            o.shotsFired = static_cast<int32_t>(shots.size());
            o.percent = shots.empty() ? 0 : 99;
            o.destroyedShare = shots.empty() ? 0.f : 99.9f;
            if (shots.size() >= 2) {
                const PullCandidate& s = shots[1];
                const float da = std::abs(s.angleDegrees - 229.5f), dr = std::abs(s.reach - 0.8f);
                if (da <= 0.6f && dr <= 0.02f) {
                    o.percent = 100;
                    o.destroyedShare = 100.f;
                } else if (approachMeasured) {
                    o.closestApproach = 10.f * (da / 10.f + dr / 0.1f);
                }
            }
            o.levelOver = o.percent == 100 || o.shotsFired >= o.bombs;
            return o;
        };
    };
    const SearchResult homed = SearchShots(2, TrialByReplays(level(true)), kGrid);
    EXPECT_EQ(homed.percent, 100);
    ASSERT_EQ(homed.shots.size(), 2u);
    EXPECT_NEAR(homed.shots[1].angleDegrees, 229.5f, 0.6f);
    // Without the approach every miss looks the same and the crumb stays.
    EXPECT_EQ(SearchShots(2, TrialByReplays(level(false)), kGrid).percent, 99);
}

TEST(ShotSearchTest, AShotThatWinsABombIsWorthMoreAndTheWonBombIsPlayed) {
    // Two bombs. A short pull destroys 20 %; a long pull only 10 %, but the
    // first long pull knocks an extra bomb out, worth one more bomb.
    auto level = [](const std::vector<PullCandidate>& shots) {
        ReplayOutcome o;
        o.bombs = 2;
        for (const PullCandidate& s : shots) {
            if (o.shotsFired >= o.bombs + o.bombsWon) break;
            const bool longPull = s.reach > 0.9f;
            if (longPull && o.bombsWon == 0) o.bombsWon = 1;
            o.percent += longPull ? 10 : 20;
            ++o.shotsFired;
        }
        return o;
    };
    const SearchResult result = SearchShots(2, TrialByReplays(level), kGrid);
    ASSERT_EQ(result.shots.size(), 3u) << "the won bomb is a third shot";
    EXPECT_GT(result.shots[0].reach, 0.9f) << "the capture is worth more than 20 %";
    EXPECT_EQ(result.bombsWon, 1);
    EXPECT_EQ(result.percent, 50);
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// A pretend level whose first bomb has a power: a split at 0.9 s is worth
// more than any plain pull, and the minis it leaves count as pending ground
// until the second shot sets them off.
struct PowerLevel {
    int replays = 0;
    ReplayOutcome operator()(const std::vector<PullCandidate>& shots) {
        ++replays;
        ReplayOutcome o;
        o.bombs = 2;
        o.shotsFired = static_cast<int32_t>(shots.size());
        const bool split = !shots.empty() && shots[0].power.taps == std::vector<float>{0.9f};
        o.percent = shots.empty() ? 0 : (split ? 5 : 30);
        if (shots.size() == 1 && split) o.pendingPercent = 40.f;
        if (shots.size() >= 2) o.percent += split ? 70 : 30;
        o.levelOver = o.shotsFired >= 2;
        return o;
    }
};

TEST(ShotSearchTest, APowerMoveIsKeptWhenItAndWhatItLeavesPendingAreWorthMore) {
    PowerLevel level;
    const SearchResult result =
        SearchShots(2, TrialByReplays(std::ref(level)), kGrid, {BombPower::Split, BombPower::None});
    ASSERT_EQ(result.shots.size(), 2u);
    EXPECT_EQ(result.shots[0].power.taps, std::vector<float>{0.9f});
    EXPECT_TRUE(result.shots[1].power.none()) << "a plain bomb gets no move";
    EXPECT_EQ(result.percentAfter, (std::vector<int32_t>{5, 75}));

    // Without the power the same level never tries a move.
    PowerLevel plain;
    const SearchResult without = SearchShots(2, TrialByReplays(std::ref(plain)), kGrid);
    EXPECT_TRUE(without.shots[0].power.none());
    EXPECT_EQ(without.percent, 60);
    EXPECT_LT(plain.replays, level.replays);
}

TEST(ShotSearchTest, EachPowerHasItsMoves) {
    EXPECT_TRUE(PowerMoves(BombPower::None).empty());
    const std::vector<PowerMove> anySplit = PowerMoves(BombPower::Split);
    for (const PowerMove& m : anySplit) EXPECT_EQ(m.taps.size(), 1u);
    // A flight that came down after 1 s adds splits shortly before it did;
    // one too short for them adds none.
    EXPECT_EQ(PowerMoves(BombPower::Split, {.seconds = 1.f}).size(), anySplit.size() + 3);
    EXPECT_EQ(PowerMoves(BombPower::Split, {.seconds = 0.2f}).size(), anySplit.size());
    // A purple bomb drops only where its flight's plans say, each plan once.
    EXPECT_TRUE(PowerMoves(BombPower::Drop).empty());
    const std::vector<PowerMove> drops =
        PowerMoves(BombPower::Drop, {.dropPlans = {{0.5f, 0.6f, 0.7f}, {0.5f, 0.6f, 0.7f}, {0.8f}}});
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].taps, (std::vector<float>{0.5f, 0.6f, 0.7f}));
    for (const PowerMove& m : PowerMoves(BombPower::Steer)) {
        EXPECT_TRUE(m.taps.empty());
        EXPECT_GT(m.steerSeconds, 0.f);
    }
    // A move says what it plays: one purple drop is no split.
    EXPECT_EQ(Describe(drops[1]), "drops at 0.80 s");
    EXPECT_EQ(PowerPlayed(drops[1]), BombPower::Drop);
    EXPECT_EQ(Describe(PowerMove{.taps = {0.3f, 0.36f, 0.42f}}), "drops at 0.30/0.36/0.42 s");
    EXPECT_EQ(Describe(PowerMove{.taps = {0.3f}}), "split at 0.30 s");
    EXPECT_EQ(Describe(PowerMove{.steerDegrees = 45.f, .steerSeconds = 0.4f}), "steer 45deg for 0.4 s");
}

// A pretend purple shot: every pull destroys 30 % but the fourth coarse
// one, 20 % (too little to be among the pulls tried again with moves by
// their own worth), whose flight passed close by ground: its plan promises
// 40 % more, and its drops make it 60 %. The other pulls' plans promise
// nothing and gain nothing.
TEST(ShotSearchTest, APurpleBombDropsWhereTheFlightPromisesMostEvenAfterAPoorPlainPull) {
    const PullCandidate planned = CoarsePulls(kGrid)[3];
    const std::vector<float> plan{0.6f, 0.7f, 0.8f};
    auto level = [&](const std::vector<PullCandidate>& shots) {
        ReplayOutcome o{.percent = 0, .shotsFired = static_cast<int32_t>(shots.size()), .bombs = 1};
        const PullCandidate& shot = shots.back();
        PullCandidate pull = shot;
        pull.power = {};
        o.percent = pull == planned ? 20 : 30;
        if (shot.power.none()) o.flight = {.seconds = 1.f, .dropPlans = {{0.1f}}};
        if (pull == planned && shot.power.none()) o.flight = {.seconds = 1.f, .dropPlans = {plan}, .dropPercent = 40.f};
        if (pull == planned && shot.power.taps == plan) o.percent = 60;
        o.levelOver = true;
        return o;
    };
    const SearchResult result = SearchShots(1, TrialByReplays(level), kGrid, {BombPower::Drop});
    ASSERT_EQ(result.shots.size(), 1u);
    EXPECT_EQ(result.shots[0].angleDegrees, planned.angleDegrees);
    EXPECT_EQ(result.shots[0].power.taps, plan);
    EXPECT_EQ(result.percent, 60);
}

}  // namespace
}  // namespace zb
