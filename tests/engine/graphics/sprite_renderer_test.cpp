// What a sprite renderer covers in the world.

#include <gtest/gtest.h>

#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Checks a rectangle field by field with a tolerance, because turned corners come from sines and
// cosines and carry rounding. `what` is printed on failure, so one row of a table can be told from
// another.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-4f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-4f) << what;
}

TEST(SpriteRendererTest, BoundsFollowPositionRotationScaleAndParents) {
    testing::Harness h;
    // A 2 x 1 unit sprite (100x50 pixels at 50 per unit), centred pivot.
    const auto sprite = Sprite::Create(std::make_shared<Image>(100, 50), 50.f);
    struct Case {
        const char* what;
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec3 parentScale;
        Rect expected;
    };
    // Expected values are the lower-left corner, then width and height, of the upright box around
    // the sprite. At an eighth turn each half extent is (1 + 0.5) * 0.70711 = 1.06066. Scaled by 2
    // and 3 around (1, 1), the halves are 2 and 1.5, so the box starts at (-1, -0.5).
    const Case cases[] = {
        {"at rest", {0, 0}, 0.f, {1, 1, 1}, {1, 1, 1}, {-1.f, -0.5f, 2.f, 1.f}},
        {"moved", {3, -2}, 0.f, {1, 1, 1}, {1, 1, 1}, {2.f, -2.5f, 2.f, 1.f}},
        {"quarter turn", {0, 0}, 90.f, {1, 1, 1}, {1, 1, 1}, {-0.5f, -1.f, 1.f, 2.f}},
        {"eighth turn", {0, 0}, 45.f, {1, 1, 1}, {1, 1, 1}, {-1.06066f, -1.06066f, 2.12132f, 2.12132f}},
        {"scaled", {1, 1}, 0.f, {2, 3, 1}, {1, 1, 1}, {-1.f, -0.5f, 4.f, 3.f}},
        {"mirrored by negative scale", {0, 0}, 0.f, {-1, 1, 1}, {1, 1, 1}, {-1.f, -0.5f, 2.f, 1.f}},
        {"parent scale", {0, 0}, 0.f, {1, 1, 1}, {0.5f, 0.5f, 1}, {-0.5f, -0.25f, 1.f, 0.5f}},
    };
    for (const Case& c : cases) {
        // A new parent for each row keeps one row's scale out of the next.
        GameObject& parent = h.Create("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        GameObject& o = h.Create("Sprite", &parent);
        o.transform().SetLocalPosition(c.position);
        o.transform().SetLocalRotation(c.rotation);
        o.transform().SetLocalScale(c.scale);
        const SpriteRenderer& sr = o.AddComponent<SpriteRenderer>(sprite);
        Rect expected = c.expected;
        // With a scaled parent the local position is scaled as well.
        expected.x += c.position.x * (c.parentScale.x - 1.f);
        // A position of 2 under a parent scale of 0.5 would shift by 2 * (0.5 - 1) = -1. In the
        // rows above the shift is zero, as no row combines an offset with a scaled parent.
        expected.y += c.position.y * (c.parentScale.y - 1.f);
        ExpectRect(sr.bounds(), expected, c.what);
    }
}

TEST(SpriteRendererTest, FlipsMirrorAboutThePivot) {
    testing::Harness h;
    // Pivot at the bottom-left corner: the sprite covers (0, 0) .. (2, 1).
    const auto sprite = Sprite::Create(std::make_shared<Image>(100, 50), {0, 0, 100, 50}, {0.f, 0.f}, 50.f);
    GameObject& o = h.Create("Sprite");
    SpriteRenderer& sr = o.AddComponent<SpriteRenderer>(sprite);
    ExpectRect(sr.bounds(), {0.f, 0.f, 2.f, 1.f}, "unflipped");
    sr.SetFlipX(true);
    ExpectRect(sr.bounds(), {-2.f, 0.f, 2.f, 1.f}, "flipped across");
    // The texture's left edge is now on the right.
    EXPECT_NEAR(sr.WorldCorners()[0].x, 0.f, 1e-5f);
    // Corner 0 lies on the pivot's axis and stays at 0, while corner 2 goes from 2 to -2.
    EXPECT_NEAR(sr.WorldCorners()[2].x, -2.f, 1e-5f);
    // The flip across is still set, so both flips apply together here.
    sr.SetFlipY(true);
    ExpectRect(sr.bounds(), {-2.f, -1.f, 2.f, 1.f}, "flipped both ways");
}

TEST(SpriteRendererTest, WithoutSpriteBoundsAreAnEmptyBoxAtTheObject) {
    testing::Harness h;
    GameObject& o = h.Create("Empty");
    // Away from the origin, so a box left at (0, 0) would fail.
    o.transform().SetPosition({4.f, 5.f});
    const SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
    ExpectRect(sr.bounds(), {4.f, 5.f, 0.f, 0.f}, "no sprite");
    h.Frames(1);  // drawing nothing is fine too
}

}  // namespace
}  // namespace engine
