// The destructible ground on its own: a ground object with a picture painted
// in code, explosion triggers and bomb bodies placed by hand, and a level
// controller (disabled, so it does not start a level) receiving the counts.

#include "bombs/GroundScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bombs/Bomb.h"
#include "bombs/GroundPixels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "level/GameController.h"
#include "support/TweenyController.h"

namespace zb {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

constexpr Color32 kSoil{150, 100, 50, 255};
constexpr Color32 kClear{0, 0, 0, 0};

Image Painted(
    int width, int height, const std::function<bool(int, int)>& opaque = [](int, int) { return true; }) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y)) picture.SetPixel(x, y, kSoil);
    return picture;
}

class GroundTest : public ::testing::Test {
protected:
    GroundTest() {
        GameObject& controllerObject = h.Create("GameController");
        controller = &controllerObject.AddComponent<GameController>();
        controller->SetEnabled(false);  // reports arrive; no level is started
    }

    // A ground at `centre` (scale 1: 50 pixels per world unit).
    GroundScript& Ground(Image picture, Vec2 centre = {0.f, 0.f}, int stars = 0) {
        GameObject& object = h.Create("Ground");
        object.transform().SetPosition(centre);
        object.AddComponent<engine::SpriteRenderer>();
        GameObject& starsContainer = h.Create("BlurredStars", &object);
        for (int i = 0; i < stars; ++i) {
            GameObject& star = h.Create("Star", &starsContainer);
            auto& tween = star.AddComponent<TweenyController>();
            tween.tweenyEffectsName = TweenyEffectsName::NONE;
            star.SetActive(false);
        }
        auto& ground = object.AddComponent<GroundScript>();
        ground.baseTexture = std::make_shared<const Image>(std::move(picture));
        ground.blurredStarsContainer.Reset(&starsContainer);
        engine::Template debris;
        debris.name = "Debris";
        debris.active = false;
        debris.build = [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
        ground.efectoTrozos = debris;
        h.Frames(1);  // its first frame
        return ground;
    }

    // An explosion trigger whose circle is `width` world units across.
    GameObject& Explosion(Vec2 at, float width, const std::string& name = "Explosion") {
        GameObject& object = h.Create(name);
        object.SetTag("Explosion");
        object.transform().SetPosition(at);
        object.AddComponent<engine::CircleCollider>(width * 0.5f).SetTrigger(true);
        return object;
    }

    // Re-places an explosion object the way a bomb does when it re-uses it.
    void Replace(GameObject& explosion, bool takenOffTheList) {
        explosion.SetActive(false);
        explosion.GetComponent<engine::CircleCollider>()->SetEnabled(true);
        if (takenOffTheList) GroundScript::explosions.Remove(explosion);
        explosion.SetActive(true);
    }

    engine::testing::Harness h;
    GameController* controller = nullptr;
};

TEST_F(GroundTest, StartUpReportsTheOpaquePixelsAndWarnsAboutTheImageSettings) {
    Image intact = Painted(30, 12);
    Ground(std::move(intact));
    EXPECT_EQ(controller->score().numOriginalPixels(), 30 * 12);
    EXPECT_FALSE(h.LogContains("Texture must be RGBA32"));

    Image odd = Painted(30, 12, [](int x, int) { return x < 10; });
    odd.SetFormat(engine::PixelFormat::Other);
    odd.SetEdges(engine::EdgeMode::Repeat);
    Ground(std::move(odd), {5.f, 0.f});
    EXPECT_EQ(controller->score().numOriginalPixels(), 10 * 12);
    EXPECT_TRUE(h.LogContains("Texture must be RGBA32"));
    EXPECT_TRUE(h.LogContains("edge mode must be Clamp"));
}

struct HoleCase {
    float width;  // of the explosion's circle, world units
    int radius;   // pixels expected
};

class GroundHoleTest : public GroundTest, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(GroundHoleTest, CarvesTheDiscOfTheExplosionOnceAfterATenthOfASecond) {
    // Where the first level's ground stands.
    const Vec2 centre{2.f, -1.58f};
    GroundScript& ground = Ground(Painted(40, 20), centre);
    // (0.1, 0.04) from the centre of a 40x20 picture is pixel (25, 12).
    Explosion(centre + Vec2{0.1f, 0.04f}, GetParam().width);
    h.Frames(3);  // the overlap is seen at the next physics step
    EXPECT_EQ(CountTransparentPixels(*ground.cloneTexture), 0) << "nothing is carved before 0.1 s";
    h.Seconds(0.15f);

    Image expected = Painted(40, 20);
    CarveDisc(expected, {25, 12}, GetParam().radius);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(ground.cloneTexture->GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(ground.baseTexture->GetPixel(25, 12), kSoil) << "the intact picture is never changed";
}

// World width w gives round(25 w) pixels, halves to even.
INSTANTIATE_TEST_SUITE_P(SmallRadii, GroundHoleTest,
                         ::testing::Values(HoleCase{0.02f, 0},                     // 0.5 -> 0: the centre pixel only
                                           HoleCase{0.04f, 1}, HoleCase{0.1f, 2},  // 2.5 -> 2
                                           HoleCase{0.14f, 4},                     // 3.5 -> 4
                                           HoleCase{0.5f, 12},                     // 12.5 -> 12
                                           HoleCase{0.2f, 5}));

TEST_F(GroundTest, ReportsWhatIsLeftAfterEachHole) {
    Ground(Painted(20, 20));
    ASSERT_EQ(controller->score().numOriginalPixels(), 400);
    // A disc of radius 5 clears 89 pixels: 311 of 400 left, 77.75 % -> 22 % destroyed.
    Explosion({0.f, 0.f}, 0.2f);
    h.Seconds(0.2f);
    EXPECT_EQ(controller->score().targetSliderValue(), 22);
    // One that covers everything.
    Explosion({0.f, 0.f}, 2.f);
    h.Seconds(0.2f);
    EXPECT_EQ(controller->score().targetSliderValue(), 100);
}

TEST_F(GroundTest, AnExplosionCarvesOneGroundAndAgainOnlyWhenReused) {
    // Two grounds side by side; the explosion overlaps both.
    GroundScript& left = Ground(Painted(20, 20), {-0.2f, 0.f});
    GroundScript& right = Ground(Painted(20, 20), {0.2f, 0.f});
    GameObject& blast = Explosion({0.f, 0.f}, 0.2f);
    h.Seconds(0.2f);
    const int carvedLeft = CountTransparentPixels(*left.cloneTexture);
    const int carvedRight = CountTransparentPixels(*right.cloneTexture);
    EXPECT_TRUE((carvedLeft > 0) != (carvedRight > 0)) << carvedLeft << " / " << carvedRight;
    EXPECT_FALSE(blast.GetComponent<engine::CircleCollider>()->enabled()) << "carving disables the explosion";
    GroundScript& carved = carvedLeft > 0 ? left : right;
    const int once = CountTransparentPixels(*carved.cloneTexture);

    // Moved and shown again without leaving the list: no new hole.
    blast.transform().SetPosition({carvedLeft > 0 ? -0.3f : 0.3f, 0.1f});
    Replace(blast, false);
    h.Seconds(0.2f);
    EXPECT_EQ(CountTransparentPixels(*carved.cloneTexture), once);

    // Re-used by a bomb (taken off the list first): it carves again.
    Replace(blast, true);
    h.Seconds(0.2f);
    EXPECT_GT(CountTransparentPixels(*carved.cloneTexture), once);
}

TEST_F(GroundTest, ObjectsThatAreNotExplosionsCarveNothing) {
    GroundScript& ground = Ground(Painted(20, 20));
    GameObject& untagged = h.Create("Explosion");
    untagged.AddComponent<engine::CircleCollider>(0.2f).SetTrigger(true);
    GameObject& square = h.Create("Box");
    square.SetTag("Explosion");
    square.AddComponent<engine::BoxCollider>().SetTrigger(true);
    h.Seconds(0.3f);
    EXPECT_EQ(CountTransparentPixels(*ground.cloneTexture), 0);
}

TEST_F(GroundTest, DebrisTakesTheColourOfTheIntactPicture) {
    Image picture = Painted(20, 20);
    picture.SetPixel(10, 10, {10, 200, 30, 0});  // a transparent pixel: debris is made opaque anyway
    Ground(std::move(picture));
    Explosion({0.f, 0.f}, 0.2f);
    h.Seconds(0.2f);
    Explosion({0.f, 0.f}, 0.2f);  // over the carved spot
    h.Seconds(0.2f);
    int debris = 0;
    for (const auto& object : h.rt().objects()) {
        if (!object->IsAlive() || object->name() != "Debris") continue;
        ++debris;
        const engine::Color colour = object->GetComponent<engine::ParticleSystem>()->startColor();
        EXPECT_NEAR(colour.g, 200.f / 255.f, 1e-5f);
        EXPECT_FLOAT_EQ(colour.a, 1.f);
        EXPECT_TRUE(object->activeSelf());
    }
    EXPECT_EQ(debris, 2);
}

// ---------------------------------------------------------------- the stop test

class GroundStopTest : public GroundTest {
protected:
    // A bomb body `radius` world units round, floating (no gravity) at `at`.
    Bomb& FloatingBomb(Vec2 at, float radius) {
        GameObject& object = h.Create("Bomb");
        object.SetTag("Bomb");
        object.transform().SetPosition(at);
        auto& body = object.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
        body.SetGravityScale(0.f);
        body.SetDrag(0.f);
        object.AddComponent<engine::CircleCollider>(radius);
        // Flying, as after a release: its behaviour stays enabled.
        return object.AddComponent<Bomb>();
    }
};

TEST_F(GroundStopTest, ABombIsStoppedWhereItsRingFirstTouchesOpaquePixels) {
    GroundScript& ground = Ground(Painted(100, 100));
    Explosion({0.f, 0.f}, 1.2f);  // a hole of radius 30 pixels in the middle
    h.Seconds(0.2f);
    ASSERT_EQ(ground.cloneTexture->GetPixel(50, 50), kClear);

    // Inside the trigger area, over the hole: ring radius 10 pixels, 20 short of the rim.
    Bomb& bomb = FloatingBomb({0.f, 0.f}, 0.2f);
    h.Seconds(0.5f);
    EXPECT_FALSE(bomb.bombOnGround);

    auto& body = *bomb.GetComponent<engine::Rigidbody2D>();
    body.SetVelocity({1.f, 0.f});
    h.Seconds(0.6f);
    ASSERT_TRUE(bomb.bombOnGround);
    // The ring (radius 10) meets the rim (radius 30) with the centre 20
    // pixels (0.4 units) right of the hole's centre, within one step of travel.
    EXPECT_NEAR(body.position().x, 0.4f, 0.03f);
    EXPECT_EQ(body.velocity(), (Vec2{0.f, 0.f}));
    EXPECT_EQ(body.angularVelocity(), 0.f);
    ASSERT_EQ(ground.collisionedZimblies.size(), 1u);

    // Held where it touched, and never stopped again by this ground.
    const Vec2 stoppedAt = body.position();
    h.Seconds(0.5f);
    EXPECT_EQ(body.position(), stoppedAt);
    body.SetBodyType(engine::BodyType::Dynamic);
    body.SetVelocity({-1.f, 0.f});
    h.Seconds(0.3f);
    EXPECT_LT(body.position().x, stoppedAt.x - 0.2f);
    EXPECT_EQ(ground.collisionedZimblies.size(), 1u);
}

TEST_F(GroundStopTest, BodiesNotTaggedBombAreNotStopped) {
    Ground(Painted(100, 100));
    Bomb& bomb = FloatingBomb({0.f, 0.f}, 0.2f);
    bomb.gameObject().SetTag("Untagged");
    h.Seconds(0.3f);
    EXPECT_FALSE(bomb.bombOnGround);
}

// ---------------------------------------------------------------- blurred stars

TEST_F(GroundTest, StarsPopUpOnIntactGroundNearTheOutline) {
    GroundScript& ground = Ground(Painted(60, 40, [](int x, int y) { return x < 40 && y < 30; }), {0.f, 0.f}, 2);
    ASSERT_FALSE(ground.BlurredPoints().empty());
    for (const Vec2 p : ground.BlurredPoints()) {
        const PixelPoint pixel = ground.World2Pixel(ground.transform().TransformPoint(p));
        EXPECT_TRUE(IsOpaque(ground.cloneTexture->GetPixel(pixel.x, pixel.y))) << p.x << "," << p.y;
    }
    // The first star shows at once, at one of the points.
    ASSERT_TRUE(ground.lastSpawnedBlurredStar);
    const engine::GameObject& star = ground.lastSpawnedBlurredStar->gameObject();
    EXPECT_TRUE(star.activeSelf());
    const Vec2 at = star.transform().localPosition().xy();
    EXPECT_NE(std::find(ground.BlurredPoints().begin(), ground.BlurredPoints().end(), at),
              ground.BlurredPoints().end());
}

struct StarCase {
    float distance;
    const char* explosionName;
    bool hidden;
};

class StarHidingTest : public GroundTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarHidingTest, AnExplosionNearTheShowingStarHidesIt) {
    GroundScript& ground = Ground(Painted(200, 100), {0.f, 0.f}, 1);
    ASSERT_TRUE(ground.lastSpawnedBlurredStar);
    engine::GameObject& star = ground.lastSpawnedBlurredStar->gameObject();
    star.transform().SetPosition({-1.f, 0.5f});
    GameObject& blast = Explosion({-1.f + GetParam().distance, 0.5f}, 0.1f, GetParam().explosionName);
    blast.SetActive(false);  // measured only, not carved
    ground.CheckDeactiveBlurredStar(*blast.GetComponent<engine::CircleCollider>());
    EXPECT_EQ(!star.activeSelf(), GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(Distances, StarHidingTest,
                         ::testing::Values(StarCase{1.3f, "Explosion3", true}, StarCase{1.3f, "MiniExplosion3", false},
                                           StarCase{1.1f, "MiniExplosion3", true},
                                           StarCase{1.5f, "Explosion3", false}));

}  // namespace
}  // namespace zb
