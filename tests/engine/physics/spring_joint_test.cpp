#include <gtest/gtest.h>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/ContactLog.h"

namespace {

using engine::BodyType;
using engine::CircleCollider;
using engine::Rigidbody2D;
using engine::SpringJoint;
using engine::Vec2;
using engine::testing::Harness;
using physics_test::Steps;

// The launcher: a held (kinematic) bomb below a static hook, joined by a
// spring. Held, it stays put; released (dynamic), the spring pulls it up
// towards the hook; with the spring disabled it flies on unaccelerated.
TEST(PhysicsSpring, PullsAReleasedBodyTowardsItsAnchor) {
    Harness h;
    auto& hook = h.Create("Hook");
    hook.transform().SetPosition({0.f, 2.f});
    auto& hookBody = hook.AddComponent<Rigidbody2D>(BodyType::Static);

    auto& bomb = h.Create("Bomb");
    bomb.transform().SetPosition({-1.f, 0.f});
    auto& body = bomb.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    body.SetGravityScale(0.f);
    bomb.AddComponent<CircleCollider>(0.4f);
    auto& spring = bomb.AddComponent<SpringJoint>();
    spring.SetFrequency(2.f);
    spring.SetDampingRatio(0.2f);
    spring.SetConnectedBody(&hookBody);

    Steps(h, 10);
    EXPECT_EQ(bomb.transform().position().xy(), Vec2(-1.f, 0.f));
    EXPECT_TRUE(spring.inWorld());

    body.SetKinematic(false);
    Steps(h, 8);  // about the 0.15 s of a launch
    const Vec2 toHook = Vec2{0.f, 2.f} - bomb.transform().position().xy();
    EXPECT_LT(toHook.Length(), std::sqrt(5.f) - 0.1f);
    const Vec2 v = body.velocity();
    EXPECT_GT(Vec2::Dot(v.Normalized(), Vec2{1.f, 2.f}.Normalized()), 0.99f);  // straight at the hook

    spring.SetEnabled(false);
    EXPECT_FALSE(spring.inWorld());
    Steps(h, 5);
    EXPECT_NEAR(body.velocity().x, v.x, 1e-4f);
    EXPECT_NEAR(body.velocity().y, v.y, 1e-4f);

    // Enabled again at run time, it pulls again (the bomb has flown past the hook by now).
    spring.SetEnabled(true);
    Steps(h, 1);
    EXPECT_TRUE(spring.inWorld());
    EXPECT_GT((body.velocity() - v).Length(), 0.05f);

    // With the hook gone the spring lets go; it does not fall back to a world point.
    h.rt().Destroy(hook);
    h.Frames(1);
    const Vec2 free = body.velocity();
    Steps(h, 3);
    EXPECT_FALSE(spring.inWorld());
    EXPECT_NEAR((body.velocity() - free).Length(), 0.f, 1e-4f);
}

// Without a connected body the connected anchor is a fixed world point; the
// anchor on the body is in its local units.
TEST(PhysicsSpring, AnchorsAndWorldPoint) {
    Harness h;
    auto& bomb = h.Create("Bomb");
    auto& body = bomb.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.f);
    body.SetAngularDrag(1.f);
    body.SetDrag(1.f);
    bomb.AddComponent<CircleCollider>(0.4f);
    auto& spring = bomb.AddComponent<SpringJoint>();
    spring.SetFrequency(3.f);
    spring.SetDampingRatio(1.f);
    spring.SetAnchor({0.5f, 0.f});
    spring.SetConnectedAnchor({3.f, 1.f});
    spring.SetDistance(1.f);

    Steps(h, 500);
    const Vec2 anchorWorld = bomb.transform().TransformPoint({0.5f, 0.f});
    EXPECT_NEAR(Vec2::Distance(anchorWorld, {3.f, 1.f}), 1.f, 0.02f);
}

}  // namespace
