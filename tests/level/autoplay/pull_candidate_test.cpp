/*
 * Checks the geometry of pulls: where the finger goes for an angle and a reach, which pulls the
 * coarse grid holds, and which ones surround a given pull for refinement. The grid's bounds tie
 * these together, since neighbours are held inside the same ranges that the coarse pulls span. The
 * order of the coarse pulls is part of what is checked, not just the set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/autoplay/PullCandidate.h"

namespace zb {
namespace {

TEST(PullCandidateTest, FingerPointGoesOutFromTheHookInThePullDirection) {
    const engine::Vec2 hook{-5.5f, -0.5f};
    struct Case {
        PullCandidate pull;
        engine::Vec2 expected;
    };
    // Each point is the hook plus 1.6 times the reach along the angle, y pointing up. At 225
    // degrees both offsets are -1.6 * 0.7071 = -1.1314, hence -6.6314 and -1.6314. A negative
    // reach is held at zero, which leaves the finger on the hook.
    const Case cases[] = {
        {{180.f, 1.f}, {-7.1f, -0.5f}},   // straight back
        {{270.f, 0.5f}, {-5.5f, -1.3f}},  // straight down, half way
        {{225.f, 1.f}, {-6.6314f, -1.6314f}},
        {{200.f, 1.7f}, {-7.0035f, -1.0472f}},  // reach beyond the circle is held at its edge
        {{200.f, -0.3f}, {-5.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = FingerPoint(hook, 1.6f, c.pull);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << Describe(c.pull);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << Describe(c.pull);
    }
}

TEST(PullCandidateTest, CoarseGridSpansBothRangesEndsIncluded) {
    const PullGrid grid{
        .minAngle = 180.f, .maxAngle = 270.f, .angleSteps = 4, .minReach = 0.4f, .maxReach = 1.f, .reachSteps = 3};
    const std::vector<PullCandidate> pulls = CoarsePulls(grid);
    ASSERT_EQ(pulls.size(), 12u);
    EXPECT_EQ(pulls.front(), (PullCandidate{180.f, 0.4f}));
    EXPECT_EQ(pulls.back(), (PullCandidate{270.f, 1.f}));
    // Reach runs fastest: index 1 is the second reach at the first angle, and index 3 the first
    // reach at the second angle.
    EXPECT_FLOAT_EQ(pulls[1].reach, 0.7f);
    EXPECT_FLOAT_EQ(pulls[3].angleDegrees, 210.f);
    // Both ends count as steps, so the spacing divides by one less: 90 / 3 = 30 degrees and 0.6 /
    // 2 = 0.3.
    EXPECT_FLOAT_EQ(AngleSpacing(grid), 30.f);
    EXPECT_FLOAT_EQ(ReachSpacing(grid), 0.3f);

    // One step, or even none, still yields a pull at the minimum, and a single angle has spacing 0
    // instead of a division by zero.
    const PullGrid single{
        .minAngle = 200.f, .maxAngle = 260.f, .angleSteps = 1, .minReach = 0.5f, .maxReach = 1.f, .reachSteps = 0};
    EXPECT_EQ(CoarsePulls(single), (std::vector<PullCandidate>{{200.f, 0.5f}}));
    EXPECT_FLOAT_EQ(AngleSpacing(single), 0.f);
}

bool Holds(const std::vector<PullCandidate>& pulls, PullCandidate wanted) {
    // Compares with a tolerance because neighbours come from float sums, which need not equal the
    // literals exactly.
    return std::any_of(pulls.begin(), pulls.end(), [&](const PullCandidate& p) {
        return std::abs(p.angleDegrees - wanted.angleDegrees) < 1e-3f && std::abs(p.reach - wanted.reach) < 1e-5f;
    });
}

TEST(PullCandidateTest, NeighboursSurroundTheCentreAndStayInsideTheGrid) {
    const PullGrid grid{
        .minAngle = 180.f, .maxAngle = 270.f, .angleSteps = 4, .minReach = 0.4f, .maxReach = 1.f, .reachSteps = 3};
    const std::vector<PullCandidate> inner = NeighbourPulls({225.f, 0.7f}, 10.f, 0.1f, grid);
    // Three angles by three reaches, less the centre.
    EXPECT_EQ(inner.size(), 8u);
    EXPECT_TRUE(Holds(inner, {235.f, 0.8f}));
    EXPECT_TRUE(Holds(inner, {215.f, 0.6f}));
    EXPECT_TRUE(Holds(inner, {225.f, 0.6f}));
    EXPECT_FALSE(Holds(inner, {225.f, 0.7f}));

    // In a corner the clamped neighbours fold onto the edges: no duplicates,
    // never the centre itself, nothing outside.
    const std::vector<PullCandidate> corner = NeighbourPulls({180.f, 1.f}, 10.f, 0.1f, grid);
    // 170 degrees folds onto 180 and reach 1.1 onto 1.0, leaving two angles by two reaches, less
    // the centre.
    EXPECT_EQ(corner.size(), 3u);
    for (const PullCandidate& p : corner) {
        EXPECT_NE(p, (PullCandidate{180.f, 1.f}));
        EXPECT_GE(p.angleDegrees, grid.minAngle);
        EXPECT_LE(p.reach, grid.maxReach);
    }
}

}  // namespace
}  // namespace zb
