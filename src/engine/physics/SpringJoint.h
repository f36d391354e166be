#pragma once
// A spring between the body on this object and another body (or a fixed
// world point when there is none). It pulls the two anchors towards
// `distance` apart with the given frequency (Hz) and damping ratio; a
// frequency of 0 or less holds them rigidly at that distance. The two bodies
// do not touch each other unless `enableCollision` is set.
//
// Enabling and disabling the component switches the spring on and off at
// once. Changes take effect at the next physics step.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class SpringJoint : public Component {
public:
    SpringJoint() = default;

    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    // nullptr ties the spring to the world point `connectedAnchor`. While a
    // connected body is out of the world (or once it is destroyed) the spring
    // does nothing.
    void SetConnectedBody(Rigidbody2D* body);
    // On this object, in its local units.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    // In the connected body's local units, or a world point without one.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    float distance() const { return distance_; }
    void SetDistance(float distance);
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // The spring is acting now (enabled, both ends in the world).
    bool inWorld() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Changed() { dirty_ = true; }

    Ref<Rigidbody2D> connected_;
    bool hasConnectedBody_ = false;  // a body was given (it may have been destroyed since)
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    float distance_ = 0.f;
    float frequency_ = 1.f;
    float dampingRatio_ = 0.f;
    bool enableCollision_ = false;

    // Kept by the physics world.
    bool registered_ = false;
    bool dirty_ = true;
    b2Joint* joint_ = nullptr;
    uint64_t builtWithId_ = 0;  // instance id of the connected body the joint was made for (0: none)
    bool warnedNoBody_ = false;
};

}  // namespace engine
