// The ground's drop shadow as a picture of its own shows what the ground
// drawn again in the shadow's colour beneath it shows, and follows holes.

#include "bombs/GroundShadow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bombs/GroundPixels.h"

namespace zb {
namespace {

using engine::Color32;
using engine::Image;

// A ground with a soft-edged hill, a floating block and a hole.
Image Ground() {
    Image g(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const float d = std::hypot(static_cast<float>(x - 30), static_cast<float>(y) * 1.5f) - 25.f;
            const int a = d < -1.f ? 255 : d < 1.f ? static_cast<int>((1.f - d) * 0.5f * 255.f) : 0;
            g.SetPixel(x, y, Color32{120, 90, 60, static_cast<std::uint8_t>(a)});
        }
    for (int y = 30; y < 36; ++y)
        for (int x = 44; x < 56; ++x) g.SetPixel(x, y, Color32{200, 200, 200, 255});
    CarveDisc(g, {30, 10}, 6);
    return g;
}

// "over" of one straight-alpha colour channel set onto an opaque one.
Color32 Over(Color32 top, Color32 under) {
    const auto mix = [&](int t, int u) {
        return static_cast<std::uint8_t>((t * top.a + u * (255 - top.a) + 127) / 255);
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

Color32 At(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return {};
    return image.GetPixel(x, y);
}

// The screen as ground over shadow over a sky, the shadow `dx`, `dy` pixels off.
Color32 Composite(const Image& ground, int x, int y, Color32 shadow) {
    const Color32 sky{90, 160, 230, 255};
    return Over(At(ground, x, y), Over(shadow, sky));
}

TEST(GroundShadow, ShowsWhatTheTintedGroundBeneathShowsAndIsClearUnderIt) {
    const Image ground = Ground();
    const engine::Color tint{0.f, 0.f, 0.f, 0.28f};
    for (const engine::Vec2 offset : {engine::Vec2{3.f, -3.f}, engine::Vec2{-2.f, 4.f}}) {
        SCOPED_TRACE(offset.x);
        GroundShadow shadow(tint, offset);
        shadow.Follow(ground);
        const Image& picture = *shadow.picture();
        const int dx = static_cast<int>(offset.x), dy = static_cast<int>(offset.y);
        int clear = 0, differing = 0;
        for (int y = -6; y < 46; ++y)
            for (int x = -6; x < 66; ++x) {
                const Color32 tinted{0, 0, 0,
                                     static_cast<std::uint8_t>((At(ground, x - dx, y - dy).a * 71 + 127) / 255)};
                const Color32 expected = Composite(ground, x, y, tinted);
                const Color32 got = Composite(ground, x, y, At(picture, x - dx, y - dy));
                if (std::abs(expected.r - got.r) + std::abs(expected.g - got.g) + std::abs(expected.b - got.b) > 3)
                    ++differing;
                clear += At(picture, x - dx, y - dy).a == 0 && tinted.a > 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(clear, 250) << "the shadow under the ground is left out";
    }
}

TEST(GroundShadow, AfterAHoleThePaintedRectangleEqualsAWholeRepaint) {
    Image ground = Ground();
    GroundShadow followed({0.f, 0.f, 0.f, 0.28f}, {2.5f, -3.f});
    followed.Follow(ground);
    for (const PixelPoint centre : {PixelPoint{20, 20}, PixelPoint{50, 33}, PixelPoint{1, 1}, PixelPoint{58, 2}}) {
        ground.TakeDirtyRect();
        CarveDisc(ground, centre, 7);
        followed.Follow(ground, ground.DirtyRect());
        GroundShadow whole({0.f, 0.f, 0.f, 0.28f}, {2.5f, -3.f});
        whole.Follow(ground);
        for (int y = 0; y < ground.Height(); ++y)
            for (int x = 0; x < ground.Width(); ++x)
                ASSERT_EQ(followed.picture()->GetPixel(x, y), whole.picture()->GetPixel(x, y))
                    << x << "," << y << " after the hole at " << centre.x << "," << centre.y;
    }
}

}  // namespace
}  // namespace zb
