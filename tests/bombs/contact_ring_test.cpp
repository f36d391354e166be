#include "bombs/ContactRing.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kSoil{120, 80, 40, 255};

TEST(ContactRing, FindsGroundOnTheRingOnly) {
    Image picture(40, 40);
    // Ground inside the ring is not sampled.
    picture.SetPixel(20, 20, kSoil);
    picture.SetPixel(21, 22, kSoil);
    EXPECT_FALSE(FirstOpaqueOnRing(picture, {20, 20}, 5).has_value());

    // Straight up (t = 0) is the first sample: (trunc(sin 0 * 5), trunc(cos 0 * 5)) = (0, 5).
    picture.SetPixel(20, 25, kSoil);
    picture.SetPixel(25, 20, kSoil);
    EXPECT_EQ(FirstOpaqueOnRing(picture, {20, 20}, 5), (PixelPoint{20, 25}));
}

TEST(ContactRing, OffsetsTruncateTowardZeroAndHonourTheThreshold) {
    // No angle of the walk lands exactly on pi, so straight down the samples
    // truncate to 9 pixels: (0, -10) is never read, (0, -9) is.
    Image picture(40, 40);
    picture.SetPixel(20, 10, kSoil);
    EXPECT_FALSE(FirstOpaqueOnRing(picture, {20, 20}, 10).has_value());
    picture.SetPixel(20, 11, {0, 0, 0, 49});
    EXPECT_FALSE(FirstOpaqueOnRing(picture, {20, 20}, 10).has_value());
    picture.SetPixel(20, 11, {0, 0, 0, 50});
    EXPECT_EQ(FirstOpaqueOnRing(picture, {20, 20}, 10), (PixelPoint{20, 11}));
}

TEST(ContactRing, RingBeyondTheBorderReadsTheEdgePixels) {
    Image picture(10, 10);
    picture.SetPixel(9, 5, kSoil);
    // Centre far right of the picture: every sample clamps onto column 9.
    EXPECT_TRUE(FirstOpaqueOnRing(picture, {30, 5}, 3).has_value());
    EXPECT_FALSE(FirstOpaqueOnRing(picture, {30, 30}, 3).has_value());
}

}  // namespace
}  // namespace zb
