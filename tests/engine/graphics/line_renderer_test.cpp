// Lines: their points and the strip they are drawn as.

#include <gtest/gtest.h>

#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/StripGeometry.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Widths are full widths, so 0.2 puts the edges at y = 0.1 and -0.1. For a line running towards
// +x, left is the +y side.
TEST(StripGeometryTest, EdgesSitHalfTheWidthBesideThePoints) {
    const std::vector<Vec2> points{{0.f, 0.f}, {2.f, 0.f}};
    const std::vector<float> widths{0.2f, 0.6f};
    StripEdges edges;
    ASSERT_TRUE(BuildStripEdges(points, widths, edges));
    ASSERT_EQ(edges.left.size(), 2u);
    EXPECT_NEAR(edges.left[0].y, 0.1f, 1e-6f);
    EXPECT_NEAR(edges.right[0].y, -0.1f, 1e-6f);
    EXPECT_NEAR(edges.left[1].y, 0.3f, 1e-6f);
    EXPECT_NEAR(edges.right[1].y, -0.3f, 1e-6f);
    EXPECT_NEAR(edges.left[1].x, 2.f, 1e-6f);
}

TEST(StripGeometryTest, CornersAreMitredAndSharpTurnsLimited) {
    StripEdges edges;
    // A right angle: the mitre reaches half width times the square root of 2.
    const std::vector<Vec2> corner{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
    const std::vector<float> widths{0.2f, 0.2f, 0.2f};
    ASSERT_TRUE(BuildStripEdges(corner, widths, edges));
    // The line turns left here, so the left edge is the inner corner at (0.9, 0.1) and the right
    // edge the outer one at (1.1, -0.1). Both lie 0.1 * 1.414 from the point.
    EXPECT_NEAR(Vec2::Distance(edges.left[1], corner[1]), 0.1f * std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(edges.right[1].x, 1.1f, 1e-5f);
    EXPECT_NEAR(edges.right[1].y, -0.1f, 1e-5f);

    // Turning almost all the way back: the join stays within twice the half width.
    const std::vector<Vec2> hairpin{{0.f, 0.f}, {1.f, 0.f}, {0.f, 0.01f}};
    ASSERT_TRUE(BuildStripEdges(hairpin, widths, edges));
    EXPECT_LE(Vec2::Distance(edges.left[1], hairpin[1]), 0.2f + 1e-5f);

    // A line folding back on itself exactly still gives finite edges.
    const std::vector<Vec2> fold{{0.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}};
    // The two directions are exact opposites and sum to zero, so a mitre taken from their sum has
    // no direction and must not be divided by its length.
    ASSERT_TRUE(BuildStripEdges(fold, widths, edges));
    for (const Vec2 p : edges.left) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(StripGeometryTest, RepeatedPointsAreMergedAndTooFewPointsGiveNothing) {
    StripEdges edges;
    const std::vector<float> widths{0.1f, 0.1f, 0.1f};
    const std::vector<Vec2> repeated{{0.f, 0.f}, {0.f, 0.f}, {1.f, 0.f}};
    ASSERT_TRUE(BuildStripEdges(repeated, widths, edges));
    // source gives, for each kept point, its index in the input. Point 1 repeats point 0 and is
    // dropped, which leaves 0 and 2.
    EXPECT_EQ(edges.source, (std::vector<std::size_t>{0, 2}));
    const std::vector<Vec2> single{{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}};
    EXPECT_FALSE(BuildStripEdges(single, widths, edges));
    // edges still held the previous result; a failed build must empty it rather than leave old
    // geometry.
    EXPECT_TRUE(edges.left.empty());
}

TEST(LineRendererTest, PointAccessIsCheckedAndLocalPointsFollowTheObject) {
    testing::Harness h;
    GameObject& o = h.Create("Line");
    o.transform().SetPosition({10.f, 0.f});
    o.transform().SetLocalRotation(90.f);
    LineRenderer& line = o.AddComponent<LineRenderer>();
    EXPECT_EQ(line.GetPosition(3), Vec3{}) << "an empty line reads as the origin";

    line.SetPositionCount(2);
    line.SetPosition(0, {0.f, 0.f});
    line.SetPosition(1, {1.f, 0.f});
    // With a count of 2 the valid indices are 0 and 1. Writing past the end is logged and does not
    // grow the line, while reading past it falls back to the last point.
    line.SetPosition(2, {5.f, 5.f});
    EXPECT_TRUE(h.LogContains("has no point 2"));
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(7), (Vec3{1.f, 0.f})) << "read past the end: the last point";

    EXPECT_EQ(line.WorldPoints()[1], (Vec2{1.f, 0.f})) << "world points are used as they are";
    line.SetUseWorldSpace(false);
    // The local point (1, 0) turned by 90 degrees is (0, 1); moved by the object's (10, 0) it
    // becomes (10, 1).
    const Vec2 turned = line.WorldPoints()[1];
    EXPECT_NEAR(turned.x, 10.f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.f, 1e-5f);

    line.SetWidth(0.2f, 0.4f);
    // The line runs from (10, 0) to (10, 1). The box is padded on all sides by half the larger
    // width, 0.2, so it starts at x = 9.8 and is 1 + 2 * 0.2 = 1.4 high.
    const Rect b = line.bounds();
    EXPECT_NEAR(b.x, 9.8f, 1e-5f);
    EXPECT_NEAR(b.height, 1.4f, 1e-5f);
}

}  // namespace
}  // namespace engine
