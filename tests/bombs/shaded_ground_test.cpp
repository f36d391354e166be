// The ground drawn over its drop shadow from one picture shows what the two
// layers show, and follows holes.

#include "bombs/ShadedGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

constexpr Color32 kSky{90, 160, 230, 255};

// What the screen shows, layer by layer: the ground over its shadow (the
// ground's alpha in the shadow's opacity, `dx`, `dy` pixels off) over a sky.
Color32 Layered(const Image& ground, int x, int y, int dx, int dy, int shadowAlpha) {
    const Color32 shadow{0, 0, 0, static_cast<std::uint8_t>((At(ground, x - dx, y - dy).a * shadowAlpha + 127) / 255)};
    return Over(At(ground, x, y), Over(shadow, kSky));
}

TEST(ShadedGround, ShowsTheGroundOverItsShadowAsTheTwoLayersDo) {
    const Image ground = Ground();
    const engine::Color tint{0.f, 0.f, 0.f, 0.28f};
    struct Case {
        engine::Vec2 offset;
        int dx, dy;  // the whole pixels it lies off
    };
    for (const Case c : {Case{{3.f, -3.f}, 3, -3}, Case{{-2.f, 4.f}, -2, 4}, Case{{2.6f, -3.2f}, 3, -3}}) {
        SCOPED_TRACE(c.offset.x);
        ShadedGround shaded(tint, c.offset);
        shaded.Follow(ground);
        const Image& picture = *shaded.picture();
        EXPECT_EQ(picture.Width(), ground.Width() + std::abs(c.dx));
        EXPECT_EQ(picture.Height(), ground.Height() + std::abs(c.dy));
        const PixelPoint origin = shaded.groundOrigin();
        int differing = 0, shadowed = 0;
        for (int y = -6; y < 46; ++y)
            for (int x = -6; x < 66; ++x) {
                const Color32 expected = Layered(ground, x, y, c.dx, c.dy, 71);
                const Color32 got = Over(At(picture, x + origin.x, y + origin.y), kSky);
                if (std::abs(expected.r - got.r) + std::abs(expected.g - got.g) + std::abs(expected.b - got.b) > 3)
                    ++differing;
                shadowed += At(ground, x, y).a == 0 && At(ground, x - c.dx, y - c.dy).a > 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shadowed, 100) << "the shadow shows beside the ground";
    }
}

TEST(ShadedGround, AfterAHoleThePaintedRectangleEqualsAWholeRepaint) {
    Image ground = Ground();
    ShadedGround followed({0.f, 0.f, 0.f, 0.28f}, {2.5f, -3.f});
    followed.Follow(ground);
    for (const PixelPoint centre : {PixelPoint{20, 20}, PixelPoint{50, 33}, PixelPoint{1, 1}, PixelPoint{58, 2}}) {
        ground.TakeDirtyRect();
        CarveDisc(ground, centre, 7);
        followed.Follow(ground, ground.DirtyRect());
        ShadedGround whole({0.f, 0.f, 0.f, 0.28f}, {2.5f, -3.f});
        whole.Follow(ground);
        for (int y = 0; y < whole.picture()->Height(); ++y)
            for (int x = 0; x < whole.picture()->Width(); ++x)
                ASSERT_EQ(followed.picture()->GetPixel(x, y), whole.picture()->GetPixel(x, y))
                    << x << "," << y << " after the hole at " << centre.x << "," << centre.y;
    }
}

}  // namespace
}  // namespace zb
