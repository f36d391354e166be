/*
 * Checks the tracing of an image's opaque area into closed paths, and the scaling of those paths
 * into sprite units. Test pictures are painted from a yes-or-no function of the pixel, traced, and
 * compared with references worked out straight from the pixels: the opaque count for the area and
 * the list of unit pixel edges for the position. Outer paths run counter-clockwise and holes
 * clockwise, so adding up signed areas gives the opaque area directly. Curved shapes get a
 * tolerance because their paths are simplified, while axis-aligned shapes must match exactly. The
 * mesh tests then check that the scaled vertices keep the order of the paths.
 */
#include "engine/graphics/Outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Color32 kOpaque{200, 120, 40, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// Asks the function once per pixel and writes one of two colours whose alphas, 255 and 0, lie well
// clear of the threshold of 50.
Image Paint(int width, int height, const std::function<bool(int, int)>& opaque) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, opaque(x, y) ? kOpaque : kClear);
    return image;
}

// Tests the pixel's centre, hence the added 0.5. A disc centred on a whole coordinate then comes
// out symmetric: around 20, pixels 19 and 20 are both half a pixel away.
bool InDisc(int x, int y, float cx, float cy, float r) {
    const float dx = static_cast<float>(x) + 0.5f - cx;
    const float dy = static_cast<float>(y) + 0.5f - cy;
    return dx * dx + dy * dy <= r * r;
}

int CountOpaque(const Image& image) {
    int count = 0;
    // Must use the same threshold as the tracer, or the area comparisons would measure a different
    // shape.
    for (const Color32& c : image.GetPixels()) count += c.a >= 50 ? 1 : 0;
    return count;
}

// Shoelace area, positive for counter-clockwise paths.
double SignedArea(const std::vector<Vec2>& points) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        // The remainder joins the last point back to the first, since paths do not repeat their
        // starting point.
        const Vec2& b = points[(i + 1) % points.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum * 0.5;
}

// Holes have negative area, so the plain sum is already outer area minus holes.
double OutlineArea(const std::vector<OutlinePath>& paths) {
    double area = 0.0;
    for (const OutlinePath& path : paths) area += SignedArea(path.points);
    return area;
}

// The exact boundary of the opaque area as unit pixel edges, each given by
// its two end corners. Pixels outside the image count as transparent.
struct UnitEdge {
    float x0, y0, x1, y1;
};

std::vector<UnitEdge> ExactBoundary(const Image& image) {
    const auto opaque = [&](int x, int y) {
        // The range check is essential: GetPixel clamps, so without it an opaque border pixel
        // would seem to continue outside and the edge along the image border would be missed.
        return x >= 0 && y >= 0 && x < image.Width() && y < image.Height() && image.GetPixel(x, y).a >= 50;
    };
    std::vector<UnitEdge> edges;
    // Runs one row past the top. Row y is compared with the row below it, so y equal to the height
    // yields the edges along the upper border, just as y = 0 yields those along the lower one. The
    // column loop does the same for the left and right borders.
    for (int y = 0; y <= image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (opaque(x, y - 1) != opaque(x, y)) edges.push_back({float(x), float(y), float(x + 1), float(y)});
    for (int x = 0; x <= image.Width(); ++x)
        for (int y = 0; y < image.Height(); ++y)
            if (opaque(x - 1, y) != opaque(x, y)) edges.push_back({float(x), float(y), float(x), float(y + 1)});
    return edges;
}

float DistanceToBoundary(const std::vector<UnitEdge>& edges, Vec2 p) {
    // With no edges at all the distance stays infinite, so a path traced from a blank image fails
    // any limit.
    float best = INFINITY;
    for (const UnitEdge& e : edges) {
        // Unit edges are axis-aligned, so the nearest point is a clamp.
        const float nx = std::clamp(p.x, std::min(e.x0, e.x1), std::max(e.x0, e.x1));
        const float ny = std::clamp(p.y, std::min(e.y0, e.y1), std::max(e.y0, e.y1));
        best = std::min(best, std::hypot(p.x - nx, p.y - ny));
    }
    return best;
}

// Every vertex lies on the exact boundary and every point of every segment
// stays within the simplification tolerance (1 px) of it.
void ExpectHugsBoundary(const Image& image, const std::vector<OutlinePath>& paths) {
    const std::vector<UnitEdge> edges = ExactBoundary(image);
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const std::vector<Vec2>& points = paths[p].points;
        // A fatal assertion leaves only this helper, not the calling test, so the caller's later
        // checks still run.
        ASSERT_GE(points.size(), 3u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i];
            const Vec2 b = points[(i + 1) % points.size()];
            ASSERT_LT(DistanceToBoundary(edges, a), 1e-4f)
                << "path " << p << " vertex " << i << " at " << a.x << "," << a.y;
            // Samples a little closer than a quarter pixel: a segment 10 long gives 41 steps,
            // about 0.24 apart. The added 1 keeps the divisor above zero for very short segments.
            const int steps = static_cast<int>(Vec2::Distance(a, b) * 4.f) + 1;
            // Starts at 1 and stops before the end, because both ends are vertices and already
            // meet the stricter limit above.
            for (int s = 1; s < steps; ++s) {
                const Vec2 q = Vec2::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
                ASSERT_LE(DistanceToBoundary(edges, q), 1.0f + 1e-3f)
                    << "path " << p << " segment " << i << " strays at " << q.x << "," << q.y;
            }
        }
    }
}

// How far the simplified outline's area may stray from the pixel count: a
// quarter pixel for each unit edge of the exact boundary. Simplification
// keeps the outer corners of the pixel staircase, so round shapes come out
// slightly larger than their pixels.
double AreaSlack(const Image& image) { return 0.25 * static_cast<double>(ExactBoundary(image).size()); }

int CountHoles(const std::vector<OutlinePath>& paths) {
    int holes = 0;
    for (const OutlinePath& path : paths) holes += path.isHole ? 1 : 0;
    return holes;
}

TEST(OutlineTest, SquareGivesItsFourCornersCounterClockwise) {
    const Image image = Paint(20, 20, [](int x, int y) { return x >= 5 && x < 15 && y >= 3 && y < 13; });
    const std::vector<OutlinePath> paths = ExtractOutline(image);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FALSE(paths[0].isHole);
    // Vertices are pixel corners, not centres: the last opaque column is 14 and its far side is
    // 15. Comparing the vectors also fixes the starting corner and the direction.
    const std::vector<Vec2> expected{{15, 3}, {15, 13}, {5, 13}, {5, 3}};
    EXPECT_EQ(paths[0].points, expected);
    EXPECT_DOUBLE_EQ(SignedArea(paths[0].points), 100.0);
}

TEST(OutlineTest, ImageBorderBoundsAFullyOpaqueImage) {
    // There is no transparent pixel around the shape, so the path must run along the image border
    // itself: 16 * 8 = 128.
    const Image image(16, 8, kOpaque);
    const std::vector<OutlinePath> paths = ExtractOutline(image);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_DOUBLE_EQ(SignedArea(paths[0].points), 128.0);
    ExpectHugsBoundary(image, paths);
}

TEST(OutlineTest, NothingOpaqueGivesNoPaths) {
    EXPECT_TRUE(ExtractOutline(Image()).empty());
    EXPECT_TRUE(ExtractOutline(Image(30, 20, kClear)).empty());
    // Specks of one or two pixels simplify to fewer than three points.
    const Image specks =
        Paint(30, 20, [](int x, int y) { return (x == 3 && y == 4) || (y == 10 && (x == 20 || x == 21)); });
    EXPECT_TRUE(ExtractOutline(specks).empty());
}

// Alphas of a rectangle 8 wide and 4 high inside a 12 by 12 image, and the net area the outline
// should enclose.
struct ThresholdCase {
    std::uint8_t shapeAlpha;
    std::uint8_t backgroundAlpha;
    double expectedArea;
};

class OutlineThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(OutlineThresholdTest, AlphaFiftyIsTheFirstOpaqueValue) {
    const ThresholdCase c = GetParam();
    Image image(12, 12, {0, 0, 0, c.backgroundAlpha});
    for (int y = 4; y < 8; ++y)
        for (int x = 2; x < 10; ++x) image.SetPixel(x, y, {0, 0, 0, c.shapeAlpha});
    EXPECT_DOUBLE_EQ(OutlineArea(ExtractOutline(image)), c.expectedArea);
}

// With 49 on 50 the background is the opaque part and the shape becomes a hole: 144 - 32 = 112.
// With 50 on 50 there is no boundary between them, so the full 144 remains.
INSTANTIATE_TEST_SUITE_P(Alphas, OutlineThresholdTest,
                         ::testing::Values(ThresholdCase{50, 49, 32.0}, ThresholdCase{255, 0, 32.0},
                                           ThresholdCase{49, 0, 0.0}, ThresholdCase{49, 50, 144.0 - 32.0},
                                           ThresholdCase{50, 50, 144.0}));

// name becomes the test's suffix, so it must be unique and made of characters googletest accepts
// in names.
struct RingCase {
    std::string name;
    std::function<bool(int, int)> opaque;
};

class OutlineRingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(OutlineRingTest, RingGivesOneOuterPathAndOneHole) {
    const Image image = Paint(40, 40, GetParam().opaque);
    const std::vector<OutlinePath> paths = ExtractOutline(image);
    ASSERT_EQ(paths.size(), 2u);
    // The outer boundary's lowest edge is met first by the bottom-up scan.
    EXPECT_FALSE(paths[0].isHole);
    EXPECT_TRUE(paths[1].isHole);
    EXPECT_GT(SignedArea(paths[0].points), 0.0) << "outer paths run counter-clockwise";
    EXPECT_LT(SignedArea(paths[1].points), 0.0) << "holes run clockwise";
    // For the square ring the outer path gives 32 * 32 = 1024 and the hole -(16 * 12) = -192, so
    // the sum is 832, the number of opaque pixels.
    EXPECT_NEAR(OutlineArea(paths), CountOpaque(image), AreaSlack(image));
    ExpectHugsBoundary(image, paths);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OutlineRingTest,
                         ::testing::Values(RingCase{"Square",
                                                    [](int x, int y) {
                                                        // The hole is 16 wide but 12 high, so swapping the
                                                        // axes would change the result.
                                                        return x >= 4 && x < 36 && y >= 4 && y < 36 &&
                                                               !(x >= 12 && x < 28 && y >= 14 && y < 26);
                                                    }},
                                           RingCase{"Round",
                                                    [](int x, int y) {
                                                        return InDisc(x, y, 20, 20, 17) && !InDisc(x, y, 20, 20, 8);
                                                    }}),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST(OutlineTest, SeparateBlobsGiveSeparateOuterPathsInScanOrder) {
    // The right blob sits lower, so it is met first.
    const Image image =
        Paint(80, 60, [](int x, int y) { return InDisc(x, y, 20, 40, 10) || InDisc(x, y, 60, 18, 12); });
    const std::vector<OutlinePath> paths = ExtractOutline(image);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(CountHoles(paths), 0);
    // x = 40 lies between the blobs. The right one starts at y = 18 - 12 = 6 and the left one at
    // 40 - 10 = 30, so the right one must be path 0.
    EXPECT_GT(paths[0].points[0].x, 40.f);
    EXPECT_LT(paths[1].points[0].x, 40.f);
    // Each blob is painted again on its own, because counting the combined picture gives only the
    // total. The blobs do not overlap, so the separate counts are exact.
    const Image lower = Paint(80, 60, [](int x, int y) { return InDisc(x, y, 60, 18, 12); });
    const Image upper = Paint(80, 60, [](int x, int y) { return InDisc(x, y, 20, 40, 10); });
    EXPECT_NEAR(SignedArea(paths[0].points), CountOpaque(lower), AreaSlack(lower));
    EXPECT_NEAR(SignedArea(paths[1].points), CountOpaque(upper), AreaSlack(upper));
    ExpectHugsBoundary(image, paths);
}

TEST(OutlineTest, PixelsTouchingAtACornerShareOneOutline) {
    const Image image = Paint(12, 12, [](int x, int y) {
        return (x >= 2 && x < 5 && y >= 2 && y < 5) || (x >= 5 && x < 8 && y >= 5 && y < 8);
    });
    const std::vector<OutlinePath> paths = ExtractOutline(image);
    // Two 3 by 3 squares meet only at the corner (5, 5). The path passes through that point twice
    // instead of splitting, and its area is 9 + 9 = 18.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_DOUBLE_EQ(OutlineArea(paths), 18.0);
}

// A disc to erase from a 100 by 60 rectangle, and whether that leaves a hole or merely a dent in
// the outer path.
struct EraseCase {
    std::string name;
    float centerX;
    float centerY;
    float radius;
    int expectedHoles;
};

class OutlineEraseTest : public ::testing::TestWithParam<EraseCase> {};

TEST_P(OutlineEraseTest, OutlineFollowsAnErasedDisc) {
    const EraseCase c = GetParam();
    Image image = Paint(120, 80, [](int x, int y) { return x >= 10 && x < 110 && y >= 10 && y < 70; });
    const double intactArea = OutlineArea(ExtractOutline(image));
    // Checks the starting point, so that a later mismatch can be put down to the erased disc.
    ASSERT_DOUBLE_EQ(intactArea, 6000.0);

    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (InDisc(x, y, c.centerX, c.centerY, c.radius)) image.SetPixel(x, y, kClear);

    const std::vector<OutlinePath> paths = ExtractOutline(image);
    // A disc wholly inside adds a hole path. One that reaches the rectangle's edge opens to the
    // outside and becomes part of the outer path, so no hole is counted.
    EXPECT_EQ(CountHoles(paths), c.expectedHoles);
    const double remaining = CountOpaque(image);
    // Guards against an erase that removed nothing. The smallest bite is a quarter disc of radius
    // 20, about 314 pixels, so 250 is a bound that all three cases clear.
    ASSERT_LT(remaining, intactArea - 250.0);
    EXPECT_NEAR(OutlineArea(paths), remaining, AreaSlack(image));
    ExpectHugsBoundary(image, paths);

    // Vertices off the rectangle's own edges lie on the disc's rim.
    int onRim = 0;
    for (const OutlinePath& path : paths) {
        for (const Vec2& v : path.points) {
            // Exact float comparison works for vertices on these sides because they are small
            // whole numbers. Points where the rim meets a side are left out of the rim count too.
            const bool onRectangle = v.x == 10.f || v.x == 110.f || v.y == 10.f || v.y == 70.f;
            const float fromCenter = Vec2::Distance(v, {c.centerX, c.centerY});
            if (!onRectangle) {
                EXPECT_NEAR(fromCenter, c.radius, 1.0f) << "vertex " << v.x << "," << v.y;
                ++onRim;
            }
        }
    }
    // A straight cut would leave no vertex on the rim at all.
    EXPECT_GE(onRim, 3) << "the rim should be drawn with several vertices";
}

// The second disc is centred on the top edge, so half of it cuts in; the third is centred on the
// lower right corner, so a quarter does.
INSTANTIATE_TEST_SUITE_P(Discs, OutlineEraseTest,
                         ::testing::Values(EraseCase{"Inside", 60, 40, 15, 1}, EraseCase{"BiteFromTop", 40, 70, 18, 0},
                                           EraseCase{"BiteAtCorner", 110, 10, 20, 0}),
                         [](const ::testing::TestParamInfo<EraseCase>& info) { return info.param.name; });

TEST(OutlineTest, BlobbyPictureGivesAModestVertexCount) {
    // A wavy island with two lakes and a separate islet.
    const Image image = Paint(400, 300, [](int x, int y) {
        const float dx = static_cast<float>(x) - 200.f;
        const float dy = static_cast<float>(y) - 150.f;
        const float angle = std::atan2(dy, dx);
        // The rim swings between 83 and 137 pixels from the centre. The lakes reach at most about
        // 65 from it, so they stay enclosed, and the islet comes no closer than about 169, so it
        // stays apart.
        const float rim = 110.f + 18.f * std::sin(3.f * angle) + 9.f * std::cos(7.f * angle);
        const bool island = std::hypot(dx, dy) < rim;
        const bool lakes = InDisc(x, y, 170, 160, 22) || InDisc(x, y, 240, 120, 15);
        return (island && !lakes) || InDisc(x, y, 360, 260, 25);
    });
    const OutlineMesh mesh = BuildOutlineMesh(image, {0.5f, 0.5f}, 50.f);
    // Island, islet and two lakes. A lake that broke through the shore or an islet that touched
    // the island would change this number.
    EXPECT_EQ(mesh.paths.size(), 4u);
    EXPECT_EQ(CountHoles(mesh.paths), 2);
    EXPECT_GE(mesh.vertices.size(), 10u);
    // Bounds the simplification from above; the lower bound catches shapes flattened too far, and
    // the area check below catches a wrong position of the rim.
    EXPECT_LE(mesh.vertices.size(), 400u);
    EXPECT_NEAR(OutlineArea(mesh.paths), CountOpaque(image), AreaSlack(image));
}

// The expected value is (pixel - pivot * size) / pixelsPerUnit on each axis, with the pivot given
// as a fraction of the size.
struct LocalCase {
    Vec2 pixel;
    Vec2 size;
    Vec2 pivot;
    float pixelsPerUnit;
    Vec2 expected;
};

class SpriteLocalTest : public ::testing::TestWithParam<LocalCase> {};

TEST_P(SpriteLocalTest, PivotIsOriginAndPixelsScaleToUnits) {
    const LocalCase c = GetParam();
    const Vec2 local = PixelToSpriteLocal(c.pixel, c.size, c.pivot, c.pixelsPerUnit);
    EXPECT_FLOAT_EQ(local.x, c.expected.x);
    EXPECT_FLOAT_EQ(local.y, c.expected.y);
}

// In the last case the pivot is the lower right corner, at pixel (100, 0), so pixel (0, 50) gives
// (-100 / 25, 50 / 25) = (-4, 2). Unequal sizes and pivots keep the axes from being confused.
INSTANTIATE_TEST_SUITE_P(Points, SpriteLocalTest,
                         ::testing::Values(LocalCase{{0, 0}, {100, 50}, {0.5f, 0.5f}, 50, {-1.f, -0.5f}},
                                           LocalCase{{100, 50}, {100, 50}, {0.5f, 0.5f}, 50, {1.f, 0.5f}},
                                           LocalCase{{50, 25}, {100, 50}, {0.5f, 0.5f}, 50, {0.f, 0.f}},
                                           LocalCase{{30, 10}, {100, 50}, {0.f, 0.f}, 10, {3.f, 1.f}},
                                           LocalCase{{0, 50}, {100, 50}, {1.f, 0.f}, 25, {-4.f, 2.f}}));

TEST(OutlineMeshTest, VerticesArePathPointsInSpriteUnitsInPathOrder) {
    const Image image = Paint(
        100, 50, [](int x, int y) { return InDisc(x, y, 25, 25, 15) || (x >= 60 && x < 90 && y >= 10 && y < 40); });
    const Vec2 pivot{0.5f, 0.5f};
    const OutlineMesh mesh = BuildOutlineMesh(image, pivot, 50.f);
    ASSERT_EQ(mesh.paths.size(), 2u);

    std::size_t total = 0;
    for (std::size_t p = 0; p < mesh.paths.size(); ++p) {
        const std::span<const Vec2> local = mesh.PathVertices(p);
        const std::vector<Vec2>& pixels = mesh.paths[p].points;
        ASSERT_EQ(local.size(), pixels.size());
        for (std::size_t i = 0; i < local.size(); ++i) {
            const Vec2 expected = PixelToSpriteLocal(pixels[i], {100, 50}, pivot, 50.f);
            // Compared exactly, since the mesh is expected to give the same result as the
            // single-point conversion.
            EXPECT_EQ(local[i], expected);
            // Compares addresses, not values: the span must look into the mesh's own vertex array,
            // with the paths laid end to end. It is therefore usable only while the mesh lives.
            EXPECT_EQ(&local[i], &mesh.vertices[total + i]);
        }
        total += local.size();
    }
    EXPECT_EQ(total, mesh.vertices.size());
    // Index 2 is one past the last path and must give an empty span rather than read beyond the
    // ranges.
    EXPECT_TRUE(mesh.PathVertices(2).empty());

    // The rectangle's corner (90, 40) is at (0.8, 0.3) units from the centre.
    const std::span<const Vec2> box = mesh.PathVertices(1);
    EXPECT_NE(std::find(box.begin(), box.end(), Vec2{0.8f, 0.3f}), box.end());
}

}  // namespace
}  // namespace engine
