// Sprites: placement around the pivot, their outline mesh, and bad input.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Sprite.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

constexpr Color32 kSolid{200, 120, 40, 255};

std::shared_ptr<Image> Solid(int w, int h) { return std::make_shared<Image>(w, h, kSolid); }

TEST(SpriteTest, LocalBoundsFollowPivotAndScale) {
    struct Case {
        Vec2 pivot;
        float ppu;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, 50.f, {-1.f, -0.5f, 2.f, 1.f}},
        {{0.f, 0.f}, 50.f, {0.f, 0.f, 2.f, 1.f}},
        {{1.f, 0.25f}, 100.f, {-1.f, -0.125f, 1.f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto sprite = Sprite::Create(Solid(100, 50), {0.f, 0.f, 100.f, 50.f}, c.pivot, c.ppu);
        EXPECT_EQ(sprite->localBounds(), c.expected) << "pivot " << c.pivot.x << "," << c.pivot.y;
    }
}

TEST(SpriteTest, OutlineOfAWholePictureIsInSpriteUnitsAroundThePivot) {
    // A 20x10 opaque block inside a 100x50 picture, 50 pixels per unit,
    // centred pivot: its corners sit at pixel corners (30, 15) .. (50, 25).
    auto image = std::make_shared<Image>(100, 50);
    for (int y = 15; y < 25; ++y)
        for (int x = 30; x < 50; ++x) image->SetPixel(x, y, kSolid);
    const auto sprite = Sprite::Create(image, 50.f);
    const auto vertices = sprite->vertices();
    ASSERT_EQ(vertices.size(), 4u);
    for (const Vec2 v : vertices) {
        const bool onX = math::Approximately(v.x, -0.4f) || math::Approximately(v.x, 0.f);
        const bool onY = math::Approximately(v.y, -0.2f) || math::Approximately(v.y, 0.f);
        EXPECT_TRUE(onX && onY) << v.x << "," << v.y;
    }
}

TEST(SpriteTest, OutlineOfAPartStopsAtTheRectangle) {
    // The right half of a fully opaque 40x20 picture: a 20x20 square.
    const auto sprite = Sprite::Create(Solid(40, 20), {20.f, 0.f, 20.f, 20.f}, {0.f, 0.f}, 10.f);
    const auto vertices = sprite->vertices();
    ASSERT_EQ(vertices.size(), 4u);
    for (const Vec2 v : vertices) {
        EXPECT_TRUE(math::Approximately(v.x, 0.f) || math::Approximately(v.x, 2.f)) << v.x;
        EXPECT_TRUE(math::Approximately(v.y, 0.f) || math::Approximately(v.y, 2.f)) << v.y;
    }
}

TEST(SpriteTest, NewSpriteAfterErasingADiscFollowsTheHole) {
    auto image = Solid(200, 100);
    const auto before = Sprite::Create(image, 50.f);
    ASSERT_EQ(before->outline().paths.size(), 1u);

    // Erase a disc of radius 20 around pixel (100, 50).
    constexpr int kRadius = 20;
    for (int y = -kRadius; y <= kRadius; ++y)
        for (int x = -kRadius; x <= kRadius; ++x)
            if (x * x + y * y <= kRadius * kRadius) image->SetPixel(100 + x, 50 + y, {});
    const auto after = Sprite::Create(image, 50.f);

    EXPECT_EQ(before->outline().paths.size(), 1u) << "an existing sprite keeps the outline it was made with";
    const OutlineMesh& mesh = after->outline();
    ASSERT_EQ(mesh.paths.size(), 2u);
    ASSERT_TRUE(mesh.paths[1].isHole);
    const auto hole = mesh.PathVertices(1);
    ASSERT_GE(hole.size(), 8u);
    // In sprite units the disc is centred on (0.01, 0.01) (the centre of
    // pixel 100, 50) with a radius of about 0.4; the pixel staircase puts
    // its edge up to one pixel (0.02) beyond that.
    const Vec2 centre{0.01f, 0.01f};
    for (const Vec2 v : hole) {
        const float d = Vec2::Distance(v, centre);
        EXPECT_GT(d, 0.4f - 0.03f) << v.x << "," << v.y;
        EXPECT_LT(d, 0.4f + 0.03f) << v.x << "," << v.y;
    }
    // The outer boundary is still the picture's border.
    for (const Vec2 v : mesh.PathVertices(0)) {
        const float toBorder = std::min({std::fabs(std::fabs(v.x) - 2.f), std::fabs(std::fabs(v.y) - 1.f)});
        EXPECT_LT(toBorder, 1e-5f) << v.x << "," << v.y;
    }
    // Every segment of the hole stays within about two pixels of the circle
    // at its middle too, so no edge cuts across the hole or the ground.
    for (size_t i = 0; i < hole.size(); ++i) {
        const Vec2 a = hole[i], b = hole[(i + 1) % hole.size()];
        const Vec2 mid = (a + b) * 0.5f;
        EXPECT_LT(std::fabs(Vec2::Distance(mid, centre) - 0.4f), 0.04f);
    }
}

TEST(SpriteTest, BadInputIsLoggedAndReplacedBySafeValues) {
    testing::Harness h;  // collects the log lines
    struct Case {
        const char* what;
        std::shared_ptr<Image> image;
        Rect rect;
        float ppu;
        Rect expectedRect;
        float expectedPpu;
        const char* logged;
    };
    const Case cases[] = {
        {"no image", nullptr, {0, 0, 10, 10}, 50.f, {0, 0, 0, 0}, 50.f, "without an image"},
        {"rectangle past the edge", Solid(20, 10), {10, 5, 30, 30}, 50.f, {10, 5, 10, 5}, 50.f, "does not fit"},
        {"zero scale", Solid(20, 10), {0, 0, 20, 10}, 0.f, {0, 0, 20, 10}, 100.f, "pixels per unit"},
        {"not a number", Solid(20, 10), {0, 0, 20, 10}, std::nanf(""), {0, 0, 20, 10}, 100.f, "pixels per unit"},
    };
    for (const Case& c : cases) {
        const auto sprite = Sprite::Create(c.image, c.rect, {0.5f, 0.5f}, c.ppu);
        ASSERT_NE(sprite, nullptr) << c.what;
        ASSERT_NE(sprite->image(), nullptr) << c.what;
        EXPECT_EQ(sprite->rect(), c.expectedRect) << c.what;
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), c.expectedPpu) << c.what;
        EXPECT_TRUE(h.LogContains(c.logged)) << c.what;
        EXPECT_NO_FATAL_FAILURE((void)sprite->vertices());
    }
}

}  // namespace
}  // namespace engine
