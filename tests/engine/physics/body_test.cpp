#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/ContactLog.h"

namespace {

using engine::BodyType;
using engine::BoxCollider;
using engine::CircleCollider;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;
using engine::testing::Harness;
using physics_test::ContactLog;
using physics_test::Steps;

// A ball dropped from y = 5 onto a static box whose top is at y = 0.5: it
// falls as Box2D's integrator says (v += g dt, then y += v dt), lands with
// one collision call that carries the contact point and the impact speed,
// and comes to rest on the box.
TEST(PhysicsBody, FallsUnderGravityAndStopsOnAStaticBox) {
    Harness h;
    auto& ground = h.Create("Ground");
    ground.AddComponent<BoxCollider>(Vec2{10.f, 1.f});
    auto& groundLog = ground.AddComponent<ContactLog>();

    auto& ball = h.Create("Ball");
    ball.transform().SetPosition({0.f, 5.f, 2.f});
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider>(0.5f);
    auto& ballLog = ball.AddComponent<ContactLog>();

    Steps(h, 10);
    const float dt = 0.02f, g = 9.81f;
    EXPECT_NEAR(ball.transform().position().y, 5.f - g * dt * dt * 55.f, 1e-4f);  // 10 * 11 / 2 = 55
    EXPECT_NEAR(body.velocity().y, -g * dt * 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(ball.transform().position().z, 2.f);  // physics leaves z alone

    Steps(h, 150);
    EXPECT_NEAR(ball.transform().position().y, 1.f, 0.02f);
    EXPECT_NEAR(body.velocity().y, 0.f, 0.01f);

    ASSERT_EQ(ballLog.Changes(), std::vector<std::string>{"hit Ground"});
    EXPECT_EQ(groundLog.Changes(), std::vector<std::string>{"hit Ball"});
    const engine::Collision& hit = ballLog.collisions.front();
    EXPECT_EQ(hit.gameObject, &ground);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().y, 0.5f, 0.05f);
    // The ground (still) relative to the falling ball moves up at the impact speed, about sqrt(2 g 4).
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.f * g * 4.f), 0.5f);
    EXPECT_NEAR(groundLog.collisions.front().relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
}

// Angular velocity is read and written in degrees per second with its sign,
// and the transform turns by it.
TEST(PhysicsBody, AngularVelocityIsInSignedDegreesPerSecond) {
    for (const float spin : {500.f, -250.f}) {
        Harness h;
        auto& o = h.Create("Spinner");
        auto& body = o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider>(0.5f);
        body.SetGravityScale(0.f);
        body.SetAngularDrag(0.f);
        body.SetAngularVelocity(spin);
        EXPECT_FLOAT_EQ(body.angularVelocity(), spin);
        Steps(h, 25);
        EXPECT_NEAR(body.angularVelocity(), spin, 1e-2f);
        EXPECT_NEAR(o.transform().rotation(), spin * 0.5f, 0.05f) << spin;

        // Angular drag slows it without changing its sign.
        body.SetAngularDrag(2.f);
        Steps(h, 10);
        EXPECT_NEAR(body.angularVelocity(), spin / std::pow(1.f + 0.02f * 2.f, 10.f), 0.05f);
    }
}

// The mass is the component's, whatever the colliders are, and it survives
// collider rebuilds; impulses and forces follow from it.
TEST(PhysicsBody, ForcesAndImpulsesFollowTheSetMass) {
    Harness h;
    auto& o = h.Create("Bomb");
    auto& body = o.AddComponent<Rigidbody2D>();
    auto& circle = o.AddComponent<CircleCollider>(3.f);
    body.SetGravityScale(0.f);
    body.SetMass(2.f);
    Steps(h, 1);
    circle.SetRadius(0.4f);  // rebuilt at the next step
    Steps(h, 1);

    body.AddImpulse({2.f, 0.f});
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-5f);

    // A force acts for one step only: dv = F / m * dt.
    body.AddForce({0.f, 100.f});
    Steps(h, 2);
    EXPECT_NEAR(body.velocity().y, 100.f / 2.f * 0.02f, 1e-4f);

    // Adding mass at run time (the extra bomb does) halves the next impulse's effect.
    body.SetMass(body.mass() + 2.f);
    body.AddImpulse({-4.f, 0.f});
    EXPECT_NEAR(body.velocity().x, 0.f, 1e-5f);
}

// An impulse off the centre pushes and turns; one through the centre only pushes.
TEST(PhysicsBody, ImpulseAtAPointTurnsTheBody) {
    Harness h;
    auto& o = h.Create("Box");
    o.transform().SetPosition({3.f, 1.f});
    auto& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<BoxCollider>(Vec2{1.f, 1.f});
    body.SetGravityScale(0.f);

    body.AddImpulseAtPoint({0.f, 1.f}, {3.5f, 1.f});  // up, on the right side: counter-clockwise
    EXPECT_NEAR(body.velocity().y, 1.f, 1e-5f);
    EXPECT_GT(body.angularVelocity(), 1.f);

    body.SetAngularVelocity(0.f);
    body.AddTorque(-5.f);
    Steps(h, 1);
    EXPECT_LT(body.angularVelocity(), 0.f);
}

// Moving the transform of a body teleports it and keeps its velocity; a
// kinematic body ignores gravity and can be switched to dynamic, after
// which it falls.
TEST(PhysicsBody, TransformMovesAndKinematicSwitch) {
    Harness h;
    auto& o = h.Create("Held");
    auto& body = o.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    o.AddComponent<CircleCollider>(0.5f);

    Steps(h, 20);
    EXPECT_EQ(o.transform().position(), Vec3(0.f, 0.f, 0.f));

    o.transform().SetPosition({4.f, 4.f});  // the player drags it
    Steps(h, 1);
    EXPECT_EQ(o.transform().position(), Vec3(4.f, 4.f, 0.f));

    body.SetKinematic(false);
    Steps(h, 10);
    EXPECT_LT(body.velocity().y, -1.f);
    const float vy = body.velocity().y;

    o.transform().SetPosition({-2.f, 8.f});
    Steps(h, 1);
    EXPECT_NEAR(o.transform().position().x, -2.f, 1e-5f);
    EXPECT_NEAR(o.transform().position().y, 8.f + (vy - 9.81f * 0.02f) * 0.02f, 1e-4f);

    // MovePosition reaches its target in one step, near or far, and leaves
    // the velocity as it was.
    body.SetKinematic(true);
    body.SetVelocity({});
    for (const Vec2 target : {Vec2{-1.5f, 7.5f}, Vec2{1.f, 1.f}}) {
        body.MovePosition(target);
        Steps(h, 1);
        EXPECT_NEAR(o.transform().position().x, target.x, 1e-4f);
        EXPECT_NEAR(o.transform().position().y, target.y, 1e-4f);
        EXPECT_EQ(body.velocity(), Vec2{});
    }
}

// Without a step (time scale 0) nothing moves; bad numbers are refused with
// a log line and the body carries on.
TEST(PhysicsBody, FrozenTimeAndBadNumbers) {
    Harness h;
    auto& o = h.Create("Ball");
    o.transform().SetPosition({0.f, 3.f});
    auto& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider>(0.5f);

    h.rt().time().timeScale = 0.f;
    h.Frames(30);
    EXPECT_EQ(o.transform().position().y, 3.f);

    h.rt().time().timeScale = 1.f;
    body.SetVelocity({NAN, 0.f});
    body.AddForce({INFINITY, 0.f});
    EXPECT_TRUE(h.LogContains("velocity is not a finite number"));
    Steps(h, 5);
    EXPECT_TRUE(std::isfinite(o.transform().position().x));
    EXPECT_LT(o.transform().position().y, 3.f);
}

}  // namespace
