#include "bombs/BlurredPointScan.h"

#include <gtest/gtest.h>

#include <vector>

#include "bombs/GroundMapping.h"
#include "bombs/GroundPixels.h"

namespace zb {
namespace {

using engine::Color32;
using engine::Image;
using engine::Vec2;

constexpr Color32 kSoil{120, 80, 40, 255};

TEST(BlurredPointScan, KeepsTheFirstGroundSampleOfEachVertexInOrder) {
    // Ground fills the columns from x = 40 on; the rest is sky.
    Image picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 40; x < 64; ++x) picture.SetPixel(x, y, kSoil);
    // Local units of a 64-pixel picture centred on its middle, 50 px per unit.
    const GroundMapping mapping{.widthPixel = 64, .heightPixel = 64, .widthWorld = 1.28f, .heightWorld = 1.28f};
    const auto toPixel = [&](Vec2 local) { return mapping.ToPixel(local, {0.f, 0.f}); };

    const std::vector<Vec2> vertices{
        {(30 - 32) * 0.02f, 0.f},  // pixel (30, 32): ground first met on radius 11
        {(5 - 32) * 0.02f, 0.f},   // pixel (5, 32): 35 pixels from the ground, too far
        {(38 - 32) * 0.02f, 0.f},  // pixel (38, 32): radius 4 reaches x = 40 at t = 0.6
    };
    const std::vector<Vec2> points = ScanBlurredPoints(picture, vertices, toPixel);
    ASSERT_EQ(points.size(), 2u);
    // Radius 11, t = 1.2: (trunc(sin 1.2 * 11), trunc(cos 1.2 * 11)) = (10, 3).
    EXPECT_NEAR(points[0].x, vertices[0].x + 10 * 0.02f, 1e-6f);
    EXPECT_NEAR(points[0].y, 3 * 0.02f, 1e-6f);
    // Radius 4, t = 0.6: (trunc(2.26), trunc(3.30)) = (2, 3).
    EXPECT_NEAR(points[1].x, vertices[2].x + 2 * 0.02f, 1e-6f);
    EXPECT_NEAR(points[1].y, 3 * 0.02f, 1e-6f);
    for (const Vec2 p : points) {
        const PixelPoint at = toPixel(p);
        EXPECT_TRUE(IsOpaque(picture.GetPixel(at.x, at.y))) << p.x << "," << p.y;
    }
}

TEST(BlurredPointScan, NoGroundNoPoints) {
    const Image sky(32, 32);
    const std::vector<Vec2> vertices{{0.f, 0.f}, {0.1f, 0.1f}};
    EXPECT_TRUE(ScanBlurredPoints(sky, vertices, [](Vec2) { return PixelPoint{16, 16}; }).empty());
}

}  // namespace
}  // namespace zb
