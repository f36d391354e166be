#pragma once
// A 2D physics body. Colliders on its object and on its children move with it.
//
// Units: one world unit is one metre, masses in kilograms, angles in degrees
// and angular velocities in degrees per second (positive counter-clockwise).
// The mass is set here, not derived from the colliders; the colliders only
// decide the centre of mass and how the mass spreads for turning.
//
// Transforms stay in step: after every physics step a dynamic or kinematic
// body that moved writes its position and rotation to its transform; setting
// the transform (or a parent's) teleports the body at the next step,
// keeping its velocity.
//
// While the component is disabled or its object inactive the body is out of
// the world: it touches nothing and forces are ignored; its settings and
// velocity are kept for when it comes back.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : type_(type) {}

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // Kinematic (moved only by code) or dynamic (moved by forces).
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    float mass() const { return mass_; }
    // Kilograms; values below 0.0001 are raised to it.
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear drag: the velocity shrinks by 1 / (1 + dt * drag) every step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Continuous collision detection against fast motion (tunnelling).
    bool continuousDetection() const { return continuous_; }
    void SetContinuousDetection(bool continuous);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, signed: positive turns counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's world pose (its transform's, between steps).
    Vec2 position() const;
    float rotation() const;

    // A force (newtons) acting through the centre of mass during the coming step.
    void AddForce(Vec2 force);
    // A change of momentum (N s) now, through the centre of mass.
    void AddImpulse(Vec2 impulse);
    // An impulse at a world point: it pushes and also turns the body.
    void AddImpulseAtPoint(Vec2 impulse, Vec2 worldPoint);
    // A torque (N m, counter-clockwise positive) during the coming step.
    void AddTorque(float torque);
    // Moves the body to `worldPoint` during the coming step, sweeping the way
    // (a kinematic body pushes what it meets); its velocity is left as it was.
    // A target 2 units or more away is jumped to instead (Box2D caps the
    // travel of one step).
    void MovePosition(Vec2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // Gives the Box2D body this component's mass, spread as its fixtures are.
    void ApplyMass();

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool continuous_ = false;
    Vec2 velocity_{};              // kept while out of the world
    float angularVelocity_ = 0.f;  // radians per second, kept while out of the world

    // Kept by the physics world.
    b2Body* body_ = nullptr;
    uint64_t seenStamp_ = 0;
    std::optional<Vec2> moveTarget_;
    std::optional<Vec2> velocityBeforeMove_;
    Vec2 poseBeforeStep_{};
    float angleBeforeStep_ = 0.f;
    bool movedThisStep_ = false;
    bool warnedBadPose_ = false;
};

}  // namespace engine
