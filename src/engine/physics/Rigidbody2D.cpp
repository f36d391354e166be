/*
 * Keeps a body's settings in the component and mirrors them to a Box2D body while one exists.
 * Setters that take numbers first refuse non-finite input, then store the value, then forward it
 * if body_ is set, so settings made outside the world are not lost. Forces and impulses have no
 * stored copy and are dropped without a body. The physics world, reached through the enable and
 * disable calls, shares these fields as a friend.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

using namespace physics_detail;

// Must stay above zero: Box2D's SetMassData replaces a mass of zero or less with 1 kg.
constexpr float kMinMass = 0.0001f;

// Bad numbers would poison the whole simulation: refuse them with a log line.
bool Accept(const Rigidbody2D& body, bool ok, const char* what) {
    if (!ok) Log::Warning("body on '" + body.gameObject().name() + "': " + what + " is not a finite number; ignored");
    return ok;
}

}  // namespace

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    // The Box2D type is switched before the world is told, so whatever it does for the colliders
    // sees the new type.
    body_->SetType(ToBox2D(type));
    runtime().System<PhysicsWorld>().BodyTypeChanged(*this);
}

void Rigidbody2D::SetMass(float mass) {
    if (!Accept(*this, std::isfinite(mass), "mass")) return;
    // The finite check has to come first, because std::max would let a NaN through. A mass of 0 or
    // -5 is stored as 0.0001.
    mass_ = std::max(mass, kMinMass);
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    // Box2D gives mass to dynamic bodies only; for others mass_ just stays stored.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from the fixtures (all of density 1, so their mass
    // is their area); keep its centre and spread and scale to our mass.
    body_->ResetMassData();
    b2MassData shaped;
    body_->GetMassData(&shaped);
    const float m = mass_;
    b2Vec2 center = shaped.center;
    float centralInertia = 0.f;
    if (body_->GetFixtureList() && shaped.mass > 0.f) {
        // GetMassData gives the inertia about the body origin, so the centre's share is taken off
        // before scaling. A centred 2 by 2 box has mass 4 and inertia 2.667; at 2 kg it gets
        // 1.333.
        centralInertia = (shaped.I - shaped.mass * b2Dot(center, center)) * (m / shaped.mass);
    } else {
        center.SetZero();
    }
    // Covers a body without fixtures, and the negated test also catches NaN. A mass of 2 kg gives
    // 0.25.
    if (!(centralInertia > 0.f)) centralInertia = m * 0.125f;  // a disc of radius 0.5
    b2MassData data;
    data.mass = m;
    data.center = center;
    data.I = centralInertia + m * b2Dot(center, center);
    // Box2D recovers the central inertia by subtracting m |c|^2 again; make
    // sure float rounding cannot leave it at zero.
    if (!(data.I - m * b2Dot(center, center) > 0.f)) {
        // With m = 1, centre (1000, 0) and central inertia 0.01, the sum rounds back to 1000000
        // and the difference is 0. Moving the centre to the origin keeps the inertia positive.
        data.center.SetZero();
        data.I = centralInertia;
    }
    body_->SetMassData(&data);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Accept(*this, std::isfinite(scale), "gravity scale")) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!Accept(*this, std::isfinite(drag), "drag")) return;
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!Accept(*this, std::isfinite(drag), "angular drag")) return;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetContinuousDetection(bool continuous) {
    continuous_ = continuous;
    if (body_) body_->SetBullet(continuous);
}

Vec2 Rigidbody2D::velocity() const {
    // velocity_ is not updated by the simulation here, so it is read only when there is no Box2D
    // body to ask.
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Accept(*this, Finite(velocity), "velocity")) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * math::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Accept(*this, std::isfinite(degreesPerSecond), "angular velocity")) return;
    // Stored in radians as Box2D uses them: 180 degrees per second becomes about 3.1416.
    angularVelocity_ = degreesPerSecond * math::kDeg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }
float Rigidbody2D::rotation() const { return transform().rotation(); }

void Rigidbody2D::AddForce(Vec2 force) {
    if (!Accept(*this, Finite(force), "force")) return;
    // The last argument wakes a sleeping body, which would otherwise ignore the force.
    if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (!Accept(*this, Finite(impulse), "impulse")) return;
    if (body_) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::AddImpulseAtPoint(Vec2 impulse, Vec2 worldPoint) {
    if (!Accept(*this, Finite(impulse) && Finite(worldPoint), "impulse")) return;
    if (body_) body_->ApplyLinearImpulse({impulse.x, impulse.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque) {
    if (!Accept(*this, std::isfinite(torque), "torque")) return;
    if (body_) body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 worldPoint) {
    if (!Accept(*this, Finite(worldPoint), "target position")) return;
    // Only records the target; a second call before it is used replaces the first.
    moveTarget_ = worldPoint;
}

void Rigidbody2D::OnEnable() { runtime().System<PhysicsWorld>().RegisterBody(*this); }
void Rigidbody2D::OnDisable() { runtime().System<PhysicsWorld>().UnregisterBody(*this); }
void Rigidbody2D::OnDestroy() {
    // A component that holds no Box2D body has nothing to unregister.
    if (body_) runtime().System<PhysicsWorld>().UnregisterBody(*this);
}

}  // namespace engine
