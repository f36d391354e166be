// Trails: points recorded behind a moving object, aged in game time.

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Moves its object by `step` every frame.
class Mover : public Component {
public:
    explicit Mover(Vec2 step) : step(step) {}
    void Update() override { transform().Translate(Vec3{step}); }
    Vec2 step;
};

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRendererTest() : object(h.Create("Bomb")), trail(object.AddComponent<TrailRenderer>()) {
        trail.time = 0.5f;
        trail.minVertexDistance = 0.05f;
    }
    testing::Harness h;
    GameObject& object;
    TrailRenderer& trail;
};

TEST_F(TrailRendererTest, MovingObjectLeavesPointsThatDieAfterTheirLifetime) {
    object.AddComponent<Mover>(Vec2{0.1f, 0.f});
    h.Frames(60);  // one second at 60 frames per second, 0.1 units a frame
    // Only the last half second of points is alive: 30 of them.
    EXPECT_NEAR(trail.pointCount(), 30, 1);

    trail.SetEmitting(false);
    h.Frames(15);
    EXPECT_NEAR(trail.pointCount(), 15, 1) << "the ribbon dies away from its tail";
    h.Frames(16);
    EXPECT_EQ(trail.pointCount(), 0);
}

TEST_F(TrailRendererTest, ObjectAtRestAddsOnlyOnePointAndPausedTimeKeepsThePoints) {
    h.Frames(20);
    EXPECT_EQ(trail.pointCount(), 1) << "a resting object keeps one point";
    object.AddComponent<Mover>(Vec2{0.01f, 0.f});  // slower than the 0.05 spacing
    h.Frames(10);
    EXPECT_LE(trail.pointCount(), 3);

    object.GetComponent<Mover>()->step = {0.1f, 0.f};
    h.Frames(10);
    const int before = trail.pointCount();
    ASSERT_GT(before, 5);
    h.rt().time().timeScale = 0.f;
    object.GetComponent<Mover>()->step = {};
    h.Frames(120);
    EXPECT_EQ(trail.pointCount(), before) << "a paused game freezes the trail";
}

TEST_F(TrailRendererTest, EnablingStartsAFreshTrail) {
    object.AddComponent<Mover>(Vec2{0.1f, 0.f});
    h.Frames(10);
    ASSERT_GT(trail.pointCount(), 5);
    trail.SetEnabled(false);
    h.Frames(5);
    trail.SetEnabled(true);
    EXPECT_EQ(trail.pointCount(), 0);
    h.Frames(1);
    EXPECT_EQ(trail.pointCount(), 1);
}

TEST(TrailRendererDrawTest, RibbonIsDrawnBehindTheObjectAndFades) {
    testing::Harness h({.display = true});
    h.Create("Camera").AddComponent<Camera>(3.6f, Color::Black());  // 100 pixels per unit
    GameObject& bomb = h.Create("Bomb");
    bomb.transform().SetPosition({-3.f, 0.f});
    TrailRenderer& trail = bomb.AddComponent<TrailRenderer>();
    trail.time = 1.f;
    trail.startWidth = trail.endWidth = 0.2f;
    trail.startColor = {1.f, 0.f, 0.f, 1.f};
    trail.endColor = {1.f, 0.f, 0.f, 0.f};
    bomb.AddComponent<Mover>(Vec2{0.05f, 0.f});
    h.Frames(60);  // moved 3 units in 1 s: now at (0, 0), the tail near (-3, 0)

    const int nearHead = h.PixelAt(640 - 20, 360).r;      // 0.2 units behind
    const int halfway = h.PixelAt(640 - 150, 360).r;      // half a second old
    const int ahead = h.PixelAt(640 + 20, 360).r;         // where it has not been
    const int beside = h.PixelAt(640 - 150, 360 - 20).r;  // outside the width
    EXPECT_GT(nearHead, 230);
    EXPECT_NEAR(halfway, 128, 12);
    EXPECT_EQ(ahead, 0);
    EXPECT_EQ(beside, 0);
}

}  // namespace
}  // namespace engine
