#include "bombs/GroundMapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace zb {
namespace {

struct MappingCase {
    float dx;  // world offset from the ground's centre
    float dy;
    PixelPoint expected;
};

class GroundMappingToPixel : public ::testing::TestWithParam<MappingCase> {};

// A 5x3 picture covering 0.125 x 0.075 world units: 40 pixels per unit, and
// the picture's centre falls on half pixels, so the halves-to-even rule shows.
TEST_P(GroundMappingToPixel, RoundsHalvesToEven) {
    const GroundMapping mapping{.widthPixel = 5, .heightPixel = 3, .widthWorld = 0.125f, .heightWorld = 0.075f};
    const engine::Vec2 centre{3.f, -2.f};
    const MappingCase c = GetParam();
    EXPECT_EQ(mapping.ToPixel(centre + engine::Vec2{c.dx, c.dy}, centre), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundMappingToPixel,
                         ::testing::Values(MappingCase{0.f, 0.f, {2, 2}},             // 2.5 -> 2, 1.5 -> 2
                                           MappingCase{0.125f, 0.025f, {8, 2}},       // 7.5 -> 8, 2.5 -> 2
                                           MappingCase{-0.125f, -0.0625f, {-2, -1}},  // -2.5 -> -2, -1.0
                                           MappingCase{0.0625f, 0.0375f, {5, 3}}));   // 5.0, 3.0

TEST(GroundMapping, BlastWidthGivesRadiusWithHalvesToEven) {
    // A 100-pixel picture drawn at scale 1 covers 2 world units: 50 px per unit.
    const GroundMapping mapping{.widthPixel = 100, .heightPixel = 60, .widthWorld = 2.f, .heightWorld = 1.2f};
    EXPECT_EQ(mapping.HalfWidthToPixels(1.0f), 25);
    EXPECT_EQ(mapping.HalfWidthToPixels(0.5f), 12);  // 12.5 rounds to the even 12
    EXPECT_EQ(mapping.HalfWidthToPixels(1.5f), 38);  // 37.5 rounds to the even 38
    EXPECT_EQ(mapping.HalfWidthToPixels(0.f), 0);
}

TEST(GroundMapping, UnknownWorldSizeOrWildPointsStaySafe) {
    const GroundMapping unmeasured{.widthPixel = 100, .heightPixel = 60};
    EXPECT_EQ(unmeasured.HalfWidthToPixels(1.f), 0);
    EXPECT_EQ(unmeasured.ToPixel({5.f, 5.f}, {0.f, 0.f}), (PixelPoint{50, 30}));

    const GroundMapping mapping{.widthPixel = 100, .heightPixel = 60, .widthWorld = 2.f, .heightWorld = 1.2f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PixelPoint far = mapping.ToPixel({1e30f, -1e30f}, {0.f, 0.f});
    EXPECT_GT(far.x, 1000000);
    EXPECT_LT(far.y, -1000000);
    EXPECT_EQ(mapping.ToPixel({nan, nan}, {0.f, 0.f}), (PixelPoint{0, 0}));
}

TEST(GroundSizeCache, KeepsTheFirstMeasuredWorldSizeAndAsksAgainWhileItIsZero) {
    GroundSizeCache sizes;
    int measured = 0;
    engine::Vec2 drawn{0.f, 0.f};  // not drawn yet
    auto measure = [&] {
        ++measured;
        return drawn;
    };
    EXPECT_EQ(sizes.WidthWorld(measure), 0.f);
    EXPECT_EQ(sizes.WidthWorld(measure), 0.f);
    EXPECT_EQ(measured, 2) << "an unknown size is measured again";

    drawn = {2.f, 1.2f};
    EXPECT_EQ(sizes.WidthWorld(measure), 2.f);
    EXPECT_EQ(sizes.HeightWorld(measure), 1.2f);
    drawn = {4.f, 2.4f};  // the ground changed: the mapping stays the intact picture's
    EXPECT_EQ(sizes.WidthWorld(measure), 2.f);
    EXPECT_EQ(sizes.HeightWorld(measure), 1.2f);
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(sizes.WidthPixel(nullptr), 0) << "no renderer: no pixel size";
}

}  // namespace
}  // namespace zb
