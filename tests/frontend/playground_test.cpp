// The toys behind the menus: the home bombs, the level-selection ground
// that blasts carve, and the platform that keeps its bombs bouncing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "frontend/HomeBomb.h"
#include "frontend/LevelSelectionGround.h"
#include "frontend/LevelSelectionPlatform.h"

namespace zbtest {
namespace {

using engine::GameObject;
using engine::Vec2;

// A trigger of `tag` that bodies meet: a kinematic body with a box.
GameObject& Trigger(engine::testing::Harness& h, const char* tag, Vec2 at) {
    GameObject& object = h.Create(tag);
    object.SetTag(tag);
    object.transform().SetPosition(at);
    object.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    object.AddComponent<engine::BoxCollider>(Vec2{1.f, 1.f}).SetTrigger(true);
    return object;
}

// The pointers reach the parts of one bomb: a tagged root with body and circle, and a child
// holding the animator. Gravity and angular drag are zeroed so a spin or speed set by a launch can
// still be read frames later.
struct HomeBombRig {
    explicit HomeBombRig(engine::testing::Harness& h) {
        GameObject& root = h.Create("HomeBomb");
        root.SetTag("Bomb");
        body = &root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
        body->SetGravityScale(0.f);
        body->SetAngularDrag(0.f);
        root.AddComponent<engine::CircleCollider>(0.3f);
        GameObject& character = h.Create("Body", &root);
        animator = &character.AddComponent<engine::Animator>();
        animator->AddState({.name = "Idle", .tracks = {}});
        animator->AddParameter("Explode");
        animator->SetEnabled(false);
        bomb = &root.AddComponent<zb::HomeBomb>();
        engine::Template blast;
        blast.name = "Blast";
        bomb->explosion = blast;
        object = &root;
    }
    GameObject* object;
    engine::Rigidbody2D* body;
    engine::Animator* animator;
    zb::HomeBomb* bomb;
};

TEST(HomeBomb, ItsIdleStartsWithinTwoSecondsAndTheLauncherFlingsItOnce) {
    engine::testing::Harness h;
    HomeBombRig rig(h);
    h.Seconds(2.05f);
    EXPECT_TRUE(rig.animator->enabled());

    // The rig never moves the bomb and it has no gravity, so a launcher at the origin overlaps it.
    GameObject& launcher = Trigger(h, "Launcher", {});
    h.Frames(2);
    EXPECT_FALSE(launcher.activeSelf());
    ASSERT_TRUE(rig.bomb->launched());
    EXPECT_EQ(rig.body->gravityScale(), 0.f);
    EXPECT_GT(rig.body->velocity().y, 0.f);
    EXPECT_GT(rig.body->velocity().x, 0.f);
    EXPECT_NEAR(rig.body->angularVelocity(), 500.f, 1.f);

    // A second launcher goes away too, but the bomb is not thrown again.
    rig.body->SetAngularVelocity(100.f);
    // Placed where the flying bomb is now, since it has left the origin. The spin was lowered to
    // 100 because a second throw would bring it back to 500, and kept positive because a reversed
    // spin sets off the explosion.
    GameObject& second = Trigger(h, "Launcher", rig.body->position());
    h.Frames(2);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_NEAR(rig.body->angularVelocity(), 100.f, 1.f);
    EXPECT_FALSE(rig.bomb->exploding());
}

TEST(HomeBomb, ASpinTurnedBackwardsExplodesAtOnceAndLeavesTheBlast) {
    engine::testing::Harness h;
    HomeBombRig rig(h);
    rig.bomb->Launch();
    h.Frames(1);
    EXPECT_FALSE(rig.bomb->exploding()) << "still spinning at 500";
    rig.body->SetAngularVelocity(-30.f);  // a collision reversed the spin
    h.Frames(1);
    EXPECT_TRUE(rig.bomb->exploding());
    // The explosion runs in stages: exploding() is true within a frame, the Explode parameter is
    // set by about 0.32 s while the character is still active, and by about 1.22 s the character
    // is inactive and the blast exists.
    h.Seconds(0.32f);
    EXPECT_TRUE(rig.animator->GetBool("Explode"));
    EXPECT_TRUE(rig.object->children()[0]->activeSelf());
    h.Seconds(0.9f);
    EXPECT_FALSE(rig.object->children()[0]->activeSelf()) << "the character is gone";
    EXPECT_NE(h.rt().Find("Blast"), nullptr);
    EXPECT_TRUE(rig.object->activeSelf()) << "the bomb's object stays";
}

TEST(HomeBomb, AHookStopsALaunchedBombDeadAndItExplodes) {
    engine::testing::Harness h;
    HomeBombRig rig(h);
    rig.bomb->Launch();
    h.Frames(5);
    Trigger(h, "Hook", rig.body->position());
    h.Frames(2);
    EXPECT_EQ(rig.body->velocity(), Vec2{});
    EXPECT_EQ(rig.body->angularVelocity(), 0.f);
    EXPECT_TRUE(rig.bomb->exploding());
    h.Seconds(1.25f);
    EXPECT_FALSE(rig.object->children()[0]->activeSelf());
}

// A ground of 100 x 40 opaque pixels at the origin (2 x 0.8 units).
struct GroundRig {
    explicit GroundRig(engine::testing::Harness& h) {
        GameObject& object = h.Create("Ground");
        object.AddComponent<engine::SpriteRenderer>();
        ground = &object.AddComponent<zb::LevelSelectionGround>();
        auto picture = std::make_shared<engine::Image>(100, 40, engine::Color32{120, 80, 40, 255});
        picture->SetEdges(engine::EdgeMode::Clamp);
        ground->baseTexture = picture;
        // The picture must be set before this frame: the rig adds no PolygonCollider, yet the
        // carving test finds one once the frame has run.
        h.Frames(1);
    }
    zb::LevelSelectionGround* ground;
};

GameObject& Explosion(engine::testing::Harness& h, Vec2 at, float radius) {
    GameObject& blast = h.Create("Explosion");
    blast.SetTag("Explosion");
    blast.transform().SetPosition(at);
    blast.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    blast.AddComponent<engine::CircleCollider>(radius).SetTrigger(true);
    return blast;
}

TEST(LevelSelectionGround, ABlastAtTheBorderClearsEdgePixelsAndTheColliderFollowsTheHole) {
    engine::testing::Harness h;
    GroundRig rig(h);
    auto* shape = rig.ground->gameObject().GetComponent<engine::PolygonCollider>();
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->OverlapPoint({0.95f, 0.f}));

    GameObject& blast = Explosion(h, {1.f, 0.f}, 0.3f);  // centred on the right edge
    h.Frames(3);
    // World x maps to column (x + 1) * 50, and y = 0 to row 20. The blast centre falls at column
    // 100, so the hole reaches back to about column 85: 99 is inside it, while 80 is 20 pixels
    // away and stays.
    const auto& image = *rig.ground->workingImage();
    EXPECT_EQ(image.Width(), 100);
    EXPECT_EQ(image.GetPixel(99, 20).a, 0) << "the edge column is cleared";
    EXPECT_EQ(image.GetPixel(80, 20).a, 255) << "outside the 15-pixel hole";
    EXPECT_EQ(rig.ground->baseTexture->GetPixel(99, 20).a, 255) << "the picture itself is never changed";
    EXPECT_FALSE(blast.GetComponent<engine::CircleCollider>()->enabled()) << "a carved blast starts no more overlaps";

    h.Frames(2);
    // Fetched again instead of reusing shape, so the check holds even if the ground replaced the
    // component when rebuilding.
    auto* rebuilt = rig.ground->gameObject().GetComponent<engine::PolygonCollider>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->OverlapPoint({0.95f, 0.f})) << "a bomb can fall through the hole";
    EXPECT_TRUE(rebuilt->OverlapPoint({0.f, 0.f}));
    EXPECT_TRUE(h.LogContains("On trigger: Explosion"));
}

TEST(LevelSelectionGround, ABombThatTouchesItStopsDead) {
    engine::testing::Harness h;
    GroundRig rig(h);
    GameObject& bomb = h.Create("Bomb");
    bomb.SetTag("Bomb");
    bomb.transform().SetPosition(Vec2{0.f, 1.5f});
    auto& body = bomb.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    bomb.AddComponent<engine::CircleCollider>(0.2f);
    // The ground's top is at y = 0.4, so a bomb of radius 0.2 touches at centre height 0.6, 0.9
    // units down. At 6 units per second that takes about 0.15 s, well within the 0.4 s run. The
    // sideways speed of 1 is what reveals the stop, since gravity changes only y.
    body.SetVelocity({1.f, -6.f});
    h.Seconds(0.4f);
    EXPECT_TRUE(h.LogContains("On collision: Bomb"));
    EXPECT_LT(std::fabs(body.velocity().x), 0.05f) << "stopped, then only gravity acts";
}

engine::Template PlatformBomb() {
    engine::Template t;
    t.name = "PlatformBomb";
    t.tag = "Bomb";
    t.build = [](GameObject& root) {
        root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic).SetMass(6.f);
        root.AddComponent<engine::CircleCollider>(0.2f);
    };
    return t;
}

TEST(LevelSelectionPlatform, ItsBombsStartApartAndStraysArePushedBackToTheMiddle) {
    // Several seeds are tried so that one lucky layout is not enough to pass; the trace names the
    // seed that failed.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        engine::testing::HarnessOptions options;
        options.seed = seed;
        engine::testing::Harness h(options);
        GameObject& object = h.Create("Platform");
        object.transform().SetPosition(Vec2{0.f, 2.f});
        object.transform().SetLocalScale({0.02f, 0.02f, 1.f});
        // The box is sized in the platform's scaled space: 1000 x 10 at 0.02 is 20 x 0.2 units,
        // and the offset of -90 lowers it by 1.8. Its top therefore lies at 2 - 1.8 + 0.1 = 0.3.
        object.AddComponent<engine::BoxCollider>(Vec2{1000.f, 10.f}).SetOffset({0.f, -90.f});
        auto& platform = object.AddComponent<zb::LevelSelectionPlatform>();
        platform.levelSelectionBombsPrefab = {PlatformBomb(), PlatformBomb(), PlatformBomb()};
        h.Frames(1);
        ASSERT_EQ(platform.spawned().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            for (size_t j = i + 1; j < 3; ++j) {
                EXPECT_GE(std::fabs(platform.spawned()[i]->transform().localPosition().x -
                                    platform.spawned()[j]->transform().localPosition().x),
                          25.f);
            }
        }
        // A stray far right lands and is sent up, never further right.
        GameObject& stray = *platform.spawned()[0];
        // x = 6 is right of the platform's middle at 0 but inside its half width of 10, and y =
        // 1.2 is 0.9 above the top, so the bomb comes down on the platform.
        stray.transform().SetPosition(Vec2{6.f, 1.2f});
        auto* body = stray.GetComponent<engine::Rigidbody2D>();
        body->SetVelocity({0.f, -2.f});
        // Stops at the first frame with an upward speed above 2.5, or gives up after 180 frames.
        // The sideways speed is thus read right after the bounce.
        for (int frame = 0; frame < 180 && body->velocity().y <= 2.5f; ++frame) h.Frames(1);
        ASSERT_GT(body->velocity().y, 2.5f) << "bounced";
        // Zero passes too: a bounce straight up is allowed, one to the right is not.
        EXPECT_LE(body->velocity().x, 0.f);
    }
}

}  // namespace
}  // namespace zbtest
