/*
 * Runs PullTarget over a table of finger and hook positions with a pull limit of 3. A finger up to
 * one unit above the hook is brought down to the hook's height and limited sideways; higher than
 * that, the pull is cancelled. Below the hook, the target is kept within a circle around it.
 */
#include "bombs/PullGeometry.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

using engine::Vec2;

// The target is not looked at in cancelled cases, which leave it empty; the text labels a failure.
struct PullCase {
    const char* what;
    Vec2 hook;
    Vec2 finger;
    bool cancelled;
    Vec2 target;
};

class PullTargetCases : public ::testing::TestWithParam<PullCase> {};

TEST_P(PullTargetCases, PlacesTheBombWithinThePullCircle) {
    const PullCase c = GetParam();
    const PullStep step = PullTarget(c.finger, c.hook, 3.f);
    EXPECT_EQ(step.cancelled, c.cancelled) << c.what;
    if (!c.cancelled) {
        EXPECT_NEAR(step.target.x, c.target.x, 1e-5f) << c.what;
        EXPECT_NEAR(step.target.y, c.target.y, 1e-5f) << c.what;
    }
}

// The finger at (-1, -5) is sqrt(26), about 5.1, from the hook; scaled to length 3 it gives about
// (-0.588, -2.942).
constexpr float kInvSqrt26 = 0.19611614f;  // 1 / sqrt(26)

// With the hook at (-4, -1), a finger at (2, -0.5) is 6 to the right, cut to 3, so the target is
// (-1, -1).
INSTANTIATE_TEST_SUITE_P(
    Cases, PullTargetCases,
    ::testing::Values(PullCase{"slightly above, far right", {0, 0}, {5, 0.5f}, false, {3, 0}},
                      PullCase{"slightly above, far left", {0, 0}, {-5, 0.5f}, false, {-3, 0}},
                      PullCase{"slightly above, within reach", {0, 0}, {1.5f, 0.9f}, false, {1.5f, 0}},
                      PullCase{"far below", {0, 0}, {-1, -5}, false, {-3 * kInvSqrt26, -15 * kInvSqrt26}},
                      PullCase{"inside the circle", {0, 0}, {1, -1}, false, {1, -1}},
                      PullCase{"exactly one unit above", {0, 0}, {0, 1}, false, {0, 0}},
                      PullCase{"too far above", {0, 0}, {0, 1.2f}, true, {}},
                      // The launcher stands left of the origin in the level: the side limit
                      // follows the hook rather than the origin.
                      PullCase{"hook off the origin, above and left", {-4, -1}, {-4.5f, -0.5f}, false, {-4.5f, -1}},
                      PullCase{"hook off the origin, above and far right", {-4, -1}, {2, -0.5f}, false, {-1, -1}},
                      PullCase{"hook off the origin, above and far left", {-4, -1}, {-9, -0.5f}, false, {-7, -1}},
                      PullCase{"hook off the origin, far below", {-4, -1}, {-4, -6}, false, {-4, -4}},
                      PullCase{"hook off the origin, too far above", {-4, -1}, {-4, 0.5f}, true, {}}));

}  // namespace
}  // namespace zb
