/*
 * Renders images, sprites and raw images and reads single pixels back to see what was drawn,
 * where, and in which order. Each test sets up elements, runs a frame and then samples points
 * inside and outside their rectangles; changes made afterwards show only once another frame has
 * run. Raycasts at some of the same points check that hits agree with the picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Color32;
using engine::Vec2;

// Pixel at screen point (x, y up).
engine::testing::Harness::Rgba At(engine::testing::Harness& h, int x, int y) { return h.PixelAt(x, 719 - y); }

// Allows a difference of up to 7 per channel, so small rounding in blending or scaling does not
// fail a test. Alpha is not compared.
bool Is(engine::testing::Harness::Rgba p, uint8_t r, uint8_t g, uint8_t b) {
    return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
}

class ImageDrawTest : public ::testing::Test {
protected:
    // These tests read pixels, so the harness is asked for a display.
    zbtest::UiTestScene s{{.display = true}};
};

TEST_F(ImageDrawTest, PlainImagesSpritesAndRawImagesDrawInTheirRectangles) {
    auto& plain = s.Element("Panel", {100, 100, 100, 100}).gameObject().AddComponent<engine::ui::Image>();
    plain.SetColor({1.f, 0.f, 0.f, 1.f});

    // A sprite of the left half of a 4x2 picture: green on the left, blue on the right.
    auto picture = std::make_shared<engine::Image>(4, 2, Color32{0, 0, 255, 255});
    // Overwrites columns 0 and 1 with green; columns 2 and 3 keep the blue fill.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, {0, 255, 0, 255});
    }
    auto& sprited = s.Element("Icon", {300, 100, 100, 100}).gameObject().AddComponent<engine::ui::Image>();
    sprited.SetSprite(engine::Sprite::Create(picture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100.f));

    auto frame = std::make_shared<engine::Image>(2, 2, Color32{255, 255, 0, 255});
    auto& raw = s.Element("Video", {500, 100, 100, 100}).gameObject().AddComponent<engine::ui::RawImage>();
    raw.SetTexture(frame);
    s.h.Frames(1);

    EXPECT_TRUE(Is(At(s.h, 150, 150), 255, 0, 0));
    EXPECT_TRUE(Is(At(s.h, 210, 150), 0, 0, 0));  // outside: the cleared screen
    EXPECT_TRUE(Is(At(s.h, 350, 150), 0, 255, 0));
    // Near the right edge of the icon, which spans x 300 to 400. Were the whole picture stretched
    // over it, everything from x 350 on would be blue.
    EXPECT_TRUE(Is(At(s.h, 395, 150), 0, 255, 0));  // only the sprite's half of the picture
    EXPECT_TRUE(Is(At(s.h, 550, 150), 255, 255, 0));

    // The pixels change inside the image the raw image already holds, with no second SetTexture
    // call, so the new colour appears only if changed contents are picked up.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) frame->SetPixel(x, y, {255, 0, 255, 255});  // the next video frame
    }
    plain.SetColor({1.f, 0.f, 0.f, 0.f});  // faded out
    s.h.Frames(1);
    EXPECT_TRUE(Is(At(s.h, 550, 150), 255, 0, 255));
    EXPECT_TRUE(Is(At(s.h, 150, 150), 0, 0, 0));
}

TEST_F(ImageDrawTest, LaterElementsDrawOverEarlierOnesAndScrollContentIsClipped) {
    auto& view = s.Element("View", {100, 100, 200, 200});
    view.gameObject().AddComponent<engine::ui::ScrollView>();
    // Spans 100 to 500 on screen while the view ends at 300, so (400, 400) is inside the content
    // but outside the view.
    auto& content = s.Element("Content", {0, 0, 400, 400}, &view.gameObject());
    content.gameObject().AddComponent<engine::ui::Image>().SetColor({0.f, 0.f, 1.f, 1.f});
    // A child of the canvas created after the view, so it comes later in drawing order and covers
    // the content at 150 to 170.
    auto& cover = s.Element("Cover", {150, 150, 20, 20}).gameObject().AddComponent<engine::ui::Image>();
    cover.SetColor({1.f, 1.f, 1.f, 1.f});
    s.h.Frames(1);
    EXPECT_TRUE(Is(At(s.h, 120, 120), 0, 0, 255));
    EXPECT_TRUE(Is(At(s.h, 400, 400), 0, 0, 0));  // content beyond the view is not drawn
    EXPECT_TRUE(Is(At(s.h, 160, 160), 255, 255, 255));
    EXPECT_EQ(s.ui().Raycast({400, 400}), nullptr);  // nor hit
}

TEST_F(ImageDrawTest, GraphicsAddedOrRemovedAfterLayoutAreSeenAtTheNextFrame) {
    auto& slot = s.Element("Slot", {100, 100, 100, 100});
    s.h.Frames(1);
    // The slot has a rectangle but no graphic yet, and a bare rectangle catches no hits.
    EXPECT_EQ(s.ui().Raycast({150, 150}), nullptr);
    auto& image = slot.gameObject().AddComponent<engine::ui::Image>();
    image.SetColor({0.f, 1.f, 0.f, 1.f});
    s.h.Frames(1);
    EXPECT_EQ(s.ui().Raycast({150, 150}), &image);
    EXPECT_TRUE(Is(At(s.h, 150, 150), 0, 255, 0));
    s.h.rt().Destroy(image);
    s.h.Frames(2);
    EXPECT_EQ(s.ui().Raycast({150, 150}), nullptr);
    EXPECT_TRUE(Is(At(s.h, 150, 150), 0, 0, 0));
}

}  // namespace
