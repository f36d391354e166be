// A picture drawn the same way frame after frame is drawn from a copy made
// for that drawing; what shows on the screen stays what a direct drawing
// shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using testing::Harness;

// Colours that change from texel to texel, a see-through band and a clear
// corner, so that any texel drawn in the wrong place shows.
std::shared_ptr<Image> Pattern() {
    auto image = std::make_shared<Image>(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            Color32 c{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 6),
                      static_cast<std::uint8_t>((x * 7 + y * 3) % 256), 255};
            if (y >= 10 && y < 16) c.a = 120;
            if (x < 8 && y >= 32) c = Color32{};
            image->SetPixel(x, y, c);
        }
    return image;
}

struct Drawn {
    Color color = Color::White();
    Vec3 scale{1.f, 1.f, 1.f};
    // Screen pixels that may differ from the direct drawing: SDL turns a
    // mirrored picture through a rotation that lands some texels a pixel
    // off, and rounds tinted blends its own way (the picture covers about
    // 14000 pixels; a wrong flip or tint changes most of them).
    int differing = 0;
};

// A harness drawing `image` at 2.7 screen pixels per texel over a blue background.
struct Scene {
    explicit Scene(const std::shared_ptr<Image>& image, const Drawn& drawn) {
        h.Create("Camera").AddComponent<Camera>(3.6f, Color{0.1f, 0.2f, 0.9f, 1.f});
        GameObject& o = h.Create("Picture");
        o.transform().SetLocalScale(drawn.scale);
        renderer = &o.AddComponent<SpriteRenderer>(Sprite::Create(image, 37.f));
        renderer->SetColor(drawn.color);
    }
    Texture* texture(const Image& image) { return h.rt().System<GraphicsSystem>().FindTexture(image); }
    Harness h{{.display = true}};
    SpriteRenderer* renderer = nullptr;
};

// Pixels whose channels differ by more than `tolerance` (the software
// renderer's blits of a tinted picture and of its tinted copy round their
// blends apart by a few levels).
int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance = 4) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++count;
                break;
            }
    return count;
}

TEST(DrawnCopies, ScaledMirroredOrTintedDrawingsShowTheSameFromTheirCopy) {
    const Drawn cases[] = {
        {},                                                      // scaled
        {Color::White(), Vec3{-1.f, 1.f, 1.f}, 420},             // mirrored
        {Color{0.f, 0.f, 0.f, 0.28f}, Vec3{1.f, 1.f, 1.f}, 40},  // a shadow's tint
        {Color{1.f, 0.5f, 0.25f, 1.f}, Vec3{1.f, -1.f, 1.f}, 40},
    };
    for (const Drawn& drawn : cases) {
        SCOPED_TRACE(drawn.color.a + drawn.scale.x * 10.f + drawn.scale.y * 100.f);
        const std::shared_ptr<Image> image = Pattern();
        Scene s(image, drawn);
        s.h.Frames(1);
        const std::vector<std::uint8_t> direct = s.h.GrabFrame();
        ASSERT_NE(s.texture(*image), nullptr);
        EXPECT_EQ(s.texture(*image)->drawnCopies()->made(), 0u) << "the first drawing is direct";
        s.h.Frames(2);
        EXPECT_EQ(s.texture(*image)->drawnCopies()->made(), 1u);
        EXPECT_LE(Differences(direct, s.h.GrabFrame()), drawn.differing);
    }
}

TEST(DrawnCopies, AChangedCornerIsRepaintedInTheCopyAlone) {
    const std::shared_ptr<Image> image = Pattern();
    Scene s(image, {});
    s.h.Frames(3);
    DrawnCopies& copies = *s.texture(*image)->drawnCopies();
    ASSERT_EQ(copies.made(), 1u);
    for (int y = 20; y < 26; ++y)
        for (int x = 30; x < 37; ++x) image->SetPixel(x, y, Color32{});
    s.h.Frames(1);
    EXPECT_EQ(copies.made(), 1u);
    EXPECT_EQ(copies.repainted(), 1u);

    // The same picture, drawn directly in the first frame of another scene.
    const std::shared_ptr<Image> changed = Pattern();
    for (int y = 20; y < 26; ++y)
        for (int x = 30; x < 37; ++x) changed->SetPixel(x, y, Color32{});
    Scene reference(changed, {});
    reference.h.Frames(1);
    EXPECT_EQ(Differences(reference.h.GrabFrame(), s.h.GrabFrame()), 0);

    // A change of most of the picture drops the copy, which is made again
    // once the picture stays the same.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) image->SetPixel(x, y, Color32{200, 10, 10, 255});
    s.h.Frames(1);
    EXPECT_EQ(copies.size(), 0u);
    s.h.Frames(2);
    EXPECT_EQ(copies.made(), 2u);
    EXPECT_EQ(s.h.PixelAt(640, 360).r, 200);
}

TEST(DrawnCopies, FadingOrChangingEveryFrameMakesNoCopies) {
    const std::shared_ptr<Image> image = Pattern();
    Scene s(image, {});
    for (int frame = 0; frame < 10; ++frame) {
        s.renderer->SetAlpha(0.5f + 0.05f * static_cast<float>(frame));
        s.h.Frames(1);
    }
    EXPECT_EQ(s.texture(*image)->drawnCopies()->made(), 0u) << "a fade";
    s.renderer->SetAlpha(1.f);
    for (int frame = 0; frame < 10; ++frame) {
        image->SetPixel(frame, 0, Color32{255, 255, 255, 255});
        s.h.Frames(1);
    }
    EXPECT_EQ(s.texture(*image)->drawnCopies()->made(), 0u) << "a picture that changes every frame";
}

}  // namespace
}  // namespace engine
