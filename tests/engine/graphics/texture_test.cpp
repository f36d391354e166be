// Textures follow their images by sending only what changed.

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using testing::Harness;

constexpr Color32 kGrey{90, 90, 90, 255};
// Differs from the grey in red (250 against 90) and in green (130 against 90), so reading one
// channel is enough to tell them apart.
constexpr Color32 kOrange{250, 130, 10, 255};

// A 64x64 picture drawn 10 screen pixels per image pixel, centred: image
// pixel (x, y) covers screen pixels 320 + 10x .. +9 across and, from the
// top, 680 - 10y - 9 .. 680 - 10y.
class TextureUploadTest : public ::testing::Test {
protected:
    // A half height of 3.6 units on a 720 pixel high screen gives 100 screen pixels per unit, and
    // 10 image pixels per unit then gives 10 screen pixels each. The frame drawn here makes the
    // first upload, so every test of this fixture starts with a count of 1.
    TextureUploadTest() {
        h.Create("Camera").AddComponent<Camera>(3.6f);
        h.Create("Picture").AddComponent<SpriteRenderer>(Sprite::Create(image, 10.f));
        h.Frames(1);
    }
    // Dereferences the lookup directly, so the image must have been drawn on a display before this
    // is called.
    Texture& texture() { return *h.rt().System<GraphicsSystem>().FindTexture(*image); }
    // Reads the middle of the 10x10 block, away from its edges. Image rows count upwards and
    // screen rows downwards: pixel (10, 20) is read at (425, 475).
    Harness::Rgba ScreenAt(int x, int y) { return h.PixelAt(320 + 10 * x + 5, 680 - 10 * y - 5); }

    Harness h{{.display = true}};
    std::shared_ptr<Image> image = std::make_shared<Image>(64, 64, kGrey);
};

TEST_F(TextureUploadTest, FirstDrawSendsTheWholePictureOnce) {
    ASSERT_NE(h.rt().System<GraphicsSystem>().FindTexture(*image), nullptr);
    EXPECT_EQ(texture().stats().uploads, 1u);
    EXPECT_EQ(texture().stats().lastRect, (PixelRect{0, 0, 64, 64}));
    EXPECT_EQ(texture().stats().bytes, 64u * 64u * 4u);

    h.Frames(3);
    EXPECT_EQ(texture().stats().uploads, 1u) << "an unchanged picture is not sent again";
}

TEST_F(TextureUploadTest, SmallChangeSendsOnlyItsRectangle) {
    image->SetPixel(10, 20, kOrange);
    image->SetPixel(12, 25, kOrange);
    h.Frames(1);
    EXPECT_EQ(texture().stats().uploads, 2u);
    // The two changes are joined into one box: columns 10 to 12 and rows 20 to 25, both ends
    // included, make 3 x 6 pixels, or 72 bytes at 4 bytes each.
    EXPECT_EQ(texture().stats().lastRect, (PixelRect{10, 20, 3, 6}));
    EXPECT_EQ(texture().stats().lastBytes, 3u * 6u * 4u);

    // And what was sent is what the screen shows, right way up.
    EXPECT_EQ(ScreenAt(10, 20).r, 250);
    EXPECT_EQ(ScreenAt(12, 25).g, 130);
    EXPECT_EQ(ScreenAt(11, 22).r, 90) << "inside the rectangle but unchanged";
    EXPECT_EQ(ScreenAt(20, 10).r, 90) << "the mirrored spot stays grey";
}

TEST_F(TextureUploadTest, ChangesOfSeveralFramesAreSentFrameByFrame) {
    image->SetPixel(0, 0, kOrange);
    h.Frames(1);
    EXPECT_EQ(texture().stats().lastRect, (PixelRect{0, 0, 1, 1}));
    image->SetPixel(63, 63, kOrange);
    h.Frames(1);
    // Opposite corners are used because a changed area carried over from the frame before would
    // grow to the whole 64x64 picture here.
    EXPECT_EQ(texture().stats().lastRect, (PixelRect{63, 63, 1, 1}));
    EXPECT_EQ(texture().stats().uploads, 3u);
    EXPECT_EQ(ScreenAt(0, 0).r, 250);
    EXPECT_EQ(ScreenAt(63, 63).r, 250);
}

TEST_F(TextureUploadTest, TwoSpritesOfOneImageShareOneTexture) {
    // Another sprite with its own scale but the same image object, which is what the texture is
    // looked up by.
    h.Create("Second").AddComponent<SpriteRenderer>(Sprite::Create(image, 20.f));
    image->SetPixel(5, 5, kOrange);
    h.Frames(1);
    EXPECT_EQ(texture().stats().uploads, 2u) << "one upload per change, whoever draws it";
}

TEST(TextureCacheTest, TexturesOfReleasedImagesAreFreedAndReplacedImagesGetTheirOwn) {
    Harness h({.display = true});
    h.Create("Camera").AddComponent<Camera>();
    GraphicsSystem& graphics = h.rt().System<GraphicsSystem>();
    GameObject& o = h.Create("Picture");
    // The image is created in place, so the test keeps no shared pointer that would hold it alive
    // once the sprite is replaced.
    SpriteRenderer& sr = o.AddComponent<SpriteRenderer>(Sprite::Create(std::make_shared<Image>(8, 8, kGrey), 8.f));
    h.Frames(1);
    const Image* first = sr.sprite()->image().get();
    ASSERT_NE(graphics.FindTexture(*first), nullptr);

    // The old picture goes away when its last sprite does.
    sr.SetSprite(Sprite::Create(std::make_shared<Image>(16, 4, kOrange), 8.f));
    h.Frames(1);
    EXPECT_EQ(graphics.FindTexture(*first), nullptr);
    const Texture* second = graphics.FindTexture(*sr.sprite()->image());
    ASSERT_NE(second, nullptr);
    // Both pictures have 64 pixels, so it is the width and height that show this texture was made
    // for the new one.
    EXPECT_EQ(second->width(), 16);
    EXPECT_EQ(second->height(), 4);
}

TEST(TextureHeadlessTest, RuntimeWithoutDisplayHasNoTexturesAndKeepsRunning) {
    Harness h;  // no display at all
    h.Create("Camera").AddComponent<Camera>();
    auto image = std::make_shared<Image>(8, 8, kGrey);
    GameObject& o = h.Create("Picture");
    SpriteRenderer& sr = o.AddComponent<SpriteRenderer>(Sprite::Create(image, 8.f));
    h.Frames(3);
    GraphicsSystem& graphics = h.rt().System<GraphicsSystem>();
    EXPECT_EQ(graphics.TextureFor(image), nullptr);
    EXPECT_EQ(graphics.FindTexture(*image), nullptr);
    // 8 pixels at 8 per unit make 1 unit; bounds and outline come from the sprite and need no
    // texture.
    EXPECT_FLOAT_EQ(sr.bounds().width, 1.f);
    EXPECT_FALSE(sr.sprite()->vertices().empty());
}

// An opaque picture is copied without blending; drawing it faded, turned,
// or after a pixel of it has become transparent still shows what lies
// behind it.
TEST(TextureOpaqueTest, OpaquePicturesAreCopiedYetFadeTurnAndLoseTheirPixelsLikeOthers) {
    Harness h{{.display = true}};
    // Pure red behind a grey picture: background reads as red 255 and green 0, the picture as 90
    // in both.
    h.Create("Camera").AddComponent<Camera>(3.6f, Color{1.f, 0.f, 0.f, 1.f});
    auto image = std::make_shared<Image>(64, 64, kGrey);
    GameObject& picture = h.Create("Picture");
    SpriteRenderer& sr = picture.AddComponent<SpriteRenderer>(Sprite::Create(image, 10.f));
    const auto screenAt = [&](int x, int y) { return h.PixelAt(320 + 10 * x + 5, 680 - 10 * y - 5); };
    h.Frames(1);
    // This pointer is used until the end of the test, so the later check of `opaque()` sees the
    // same texture after its picture has changed.
    Texture* texture = h.rt().System<GraphicsSystem>().FindTexture(*image);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->opaque());
    EXPECT_EQ(screenAt(30, 30).r, 90);

    sr.SetAlpha(0.5f);
    h.Frames(1);
    // Half of each colour: red (255 + 90) / 2 is about 172, and green (0 + 90) / 2 is 45. The
    // tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(screenAt(30, 30).r, (255 + 90) / 2, 2) << "faded: the red background shows through";
    EXPECT_NEAR(screenAt(30, 30).g, 45, 2);
    sr.SetAlpha(1.f);

    picture.transform().SetLocalRotation(45.f);
    h.Frames(1);
    // (325, 45) is just inside the upright picture's top-left corner, 315 pixels from the centre
    // both ways. Turned by 45 degrees, the picture reaches only points whose two distances add up
    // to about 452, and these add up to 630, though its bounding box still covers the spot.
    EXPECT_EQ(h.PixelAt(325, 45).r, 255) << "the corners around a turned picture are not painted";
    EXPECT_EQ(h.PixelAt(325, 45).g, 0);
    EXPECT_EQ(h.PixelAt(640, 360).r, 90);
    // `screenAt` assumes an upright picture, so the turn is undone before it is used again.
    picture.transform().SetLocalRotation(0.f);

    image->SetPixel(10, 20, Color32{0, 0, 0, 0});
    h.Frames(1);
    // One transparent pixel is enough to end the opaque state. If it stayed, the copy without
    // blending would write the cleared pixel over the red.
    EXPECT_FALSE(texture->opaque());
    EXPECT_EQ(screenAt(10, 20).r, 255) << "a cleared pixel shows the background";
    EXPECT_EQ(screenAt(10, 20).g, 0);
    EXPECT_EQ(screenAt(11, 20).r, 90);
}

}  // namespace
}  // namespace engine
