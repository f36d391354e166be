/*
 * Runs region outlines through DecomposeIntoConvex and judges the result by independent means
 * instead of comparing it with stored pieces. Builders such as Rect, Comb and Star make the paths,
 * outers counter-clockwise and holes clockwise. The parameterised test first checks each piece's
 * corners, then the summed area, then random points, where the pieces covering a point are counted
 * against an even-odd test on the input paths. The corner check comes first because the point test
 * holds only for convex counter-clockwise pieces. A second test feeds in degenerate paths and
 * compares areas alone.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::DecomposeIntoConvex;
using engine::Vec2;
using Path = std::vector<Vec2>;

Path Rect(float x0, float y0, float x1, float y1, bool hole = false) {
    Path p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (hole) std::reverse(p.begin(), p.end());
    return p;
}

// A comb: a bar 1 high with `teeth` teeth 1 wide and 2 high on top of it,
// 4 * teeth corners.
Path Comb(int teeth) {
    // Teeth and gaps are both 1 wide, so 3 teeth span 5, with teeth at x 0..1, 2..3 and 4..5.
    const float right = static_cast<float>(2 * teeth - 1);
    Path p{{0.f, 0.f}, {right, 0.f}};
    // Teeth go right to left to keep the path counter-clockwise. The outermost teeth are flush
    // with the bar's ends, so their outer sides get no corner at y = 1; it would lie on a straight
    // edge.
    for (int k = teeth - 1; k >= 0; --k) {
        const float x = static_cast<float>(2 * k);
        if (k < teeth - 1) p.push_back({x + 1.f, 1.f});
        p.push_back({x + 1.f, 3.f});
        p.push_back({x, 3.f});
        if (k > 0) p.push_back({x, 1.f});
    }
    return p;
}

// A star of `points` spikes: concave, all corners distinct.
Path Star(int points, float outer, float inner) {
    Path p;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = static_cast<float>(i) * engine::math::kPi / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Casts a ray towards +x and flips at every crossing, over all paths together, so winding is
// irrelevant: a point on an island inside a hole flips three times and ends inside. The strict
// comparison on both ends counts a shared corner once and skips horizontal edges, which would
// divide by zero.
bool InsideEvenOdd(Vec2 q, const std::vector<Path>& paths) {
    bool in = false;
    for (const Path& p : paths) {
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > q.y) != (p[j].y > q.y)) {
                const float x = p[i].x + (q.y - p[i].y) * (p[j].x - p[i].x) / (p[j].y - p[i].y);
                if (q.x < x) in = !in;
            }
        }
    }
    return in;
}

// +1 inside the piece, -1 outside, 0 too close to its boundary to tell.
int Classify(Vec2 q, const Path& piece) {
    int result = 1;
    for (size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        const float len = Vec2::Distance(a, b);
        // Signed distance to the edge's line, positive on the left, which is the inner side of a
        // counter-clockwise piece. A near-zero value doesn't end the loop, since a later edge may
        // still prove the point outside.
        const float side = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / len;
        if (side < -1e-4f) return -1;
        if (side < 1e-4f) result = 0;
    }
    return result;
}

float DistanceToSegment(Vec2 q, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Clamping keeps the nearest point on the segment; a and b must differ, or this divides by
    // zero.
    const float t = std::clamp(Vec2::Dot(q - a, ab) / ab.SqrLength(), 0.f, 1.f);
    return Vec2::Distance(q, a + ab * t);
}

bool NearBoundary(Vec2 q, const std::vector<Path>& paths) {
    for (const Path& p : paths) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (DistanceToSegment(q, p[i], p[(i + 1) % p.size()]) < 1e-3f) return true;
        }
    }
    return false;
}

float Area(const Path& p) { return 0.5f * engine::SignedDoubleArea(p); }

struct Case {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    std::string name;
    std::vector<Path> paths;
    float area;  // of the region, holes taken out
};

class ConvexDecompositionTest : public ::testing::TestWithParam<Case> {};

// The pieces must be valid Box2D polygons (convex, counter-clockwise, 3..8
// corners) that fill exactly the region: same area, and every sample point
// is covered by exactly one piece when it is inside, by none when outside.
TEST_P(ConvexDecompositionTest, PiecesAreConvexAndTileTheRegion) {
    const Case& c = GetParam();
    const auto pieces = DecomposeIntoConvex(c.paths, 8);
    ASSERT_FALSE(pieces.empty());

    float total = 0.f;
    for (const Path& piece : pieces) {
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(piece.size(), 8u);
        for (size_t i = 0; i < piece.size(); ++i) {
            const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
            // Strictly positive, so a straight corner fails as well as a clockwise one.
            EXPECT_GT((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0.f) << c.name << ": corner not convex";
        }
        total += Area(piece);
    }
    // Equal area alone could hide an overlap that makes up for a gap; the sampling below catches
    // that.
    EXPECT_NEAR(total, c.area, 1e-3f * c.area) << c.name;

    float lo_x = 1e9f, lo_y = 1e9f, hi_x = -1e9f, hi_y = -1e9f;
    for (const Path& p : c.paths) {
        for (const Vec2& v : p) {
            lo_x = std::min(lo_x, v.x), lo_y = std::min(lo_y, v.y);
            hi_x = std::max(hi_x, v.x), hi_y = std::max(hi_y, v.y);
        }
    }
    std::mt19937 rng(7);
    // The margin of 1 ensures that points outside the region are drawn too.
    std::uniform_real_distribution<float> ux(lo_x - 1.f, hi_x + 1.f), uy(lo_y - 1.f, hi_y + 1.f);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec2 q{ux(rng), uy(rng)};
        if (NearBoundary(q, c.paths)) continue;
        int covering = 0;
        bool unclear = false;
        for (const Path& piece : pieces) {
            const int k = Classify(q, piece);
            covering += k > 0;
            unclear |= k == 0;
        }
        if (unclear) continue;  // on a seam between two pieces
        ++checked;
        ASSERT_EQ(covering, InsideEvenOdd(q, c.paths) ? 1 : 0) << c.name << " at (" << q.x << ", " << q.y << ")";
    }
    // Guards against a test that passes because most points were skipped.
    EXPECT_GT(checked, 3000);
}

// Areas are worked out by hand where possible: the U is 6 x 4 less a 2 x 3 notch, 18.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexDecompositionTest,
    ::testing::Values(
        Case{"square", {Rect(0, 0, 4, 4)}, 16.f},
        Case{"u_shape", {{{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}}, 24.f - 6.f},
        Case{"square_with_hole", {Rect(0, 0, 6, 6), Rect(2, 2, 4, 4, true)}, 32.f},
        Case{"two_holes_side_by_side",
             {Rect(0, 0, 10, 4), Rect(1, 1, 3, 3, true), Rect(5, 1, 8, 3, true)},
             40.f - 4.f - 6.f},
        Case{"island_inside_hole", {Rect(0, 0, 10, 10), Rect(2, 2, 8, 8, true), Rect(4, 4, 6, 6)}, 100.f - 36.f + 4.f},
        Case{"hole_touching_outer_at_a_corner",
             {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 3}, {0, 3}}, Rect(1, 1, 2, 2, true)},
             7.f},
        Case{"clockwise_outer_alone", {Rect(0, 0, 3, 2, true)}, 6.f},
        Case{"comb_400_corners", {Comb(100)}, 199.f + 100.f * 2.f},
        Case{"star_with_hole", {Star(12, 5.f, 2.5f), Rect(-1, -1, 1, 1, true)}, Area(Star(12, 5.f, 2.5f)) - 4.f}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Broken paths are cleaned or dropped; what is left still tiles.
TEST(ConvexDecompositionInput, DegeneratePathsAreCleanedOrDropped) {
    const float nan = std::nanf("");
    struct Bad {
        std::vector<Path> paths;
        float area;
    };
    const Bad cases[] = {
        {{{{0, 0}, {1, 1}}}, 0.f},                  // two points
        {{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, 0.f},  // all on a line
        {{{{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}, {0, 0}}},
         16.f},                                                // repeats, straight corner, closing point
        {{{{0, 0}, {4, 0}, {nan, 1}, {4, 4}, {0, 4}}}, 16.f},  // a point that is not a number
        {{}, 0.f},
    };
    for (const Bad& c : cases) {
        float total = 0.f;
        // No pieces gives a total of 0, which is what the dropped paths expect.
        for (const Path& piece : DecomposeIntoConvex(c.paths)) total += Area(piece);
        EXPECT_NEAR(total, c.area, 1e-4f);
    }
}

}  // namespace
