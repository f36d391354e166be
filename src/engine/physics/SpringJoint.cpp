/*
 * Holds the settings of a spring and marks them dirty when they are set; no Box2D call is made
 * here. Numeric setters refuse unusable input and then keep the old value without marking
 * anything. Enabling and disabling go straight to the physics world, which shares the private
 * state as a friend and owns the registration.
 */
#include "engine/physics/SpringJoint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
bool Accept(const SpringJoint& joint, bool ok, const char* what) {
    if (!ok)
        Log::Warning("spring on '" + joint.gameObject().name() + "': " + what + " is not a usable number; ignored");
    return ok;
}
}  // namespace

void SpringJoint::SetConnectedBody(Rigidbody2D* body) {
    // The flag is compared too, because a destroyed body and no body can both read as null.
    // Passing nullptr after the connected body died must still count as a change: it turns an idle
    // spring into one tied to a world point.
    if (connected_ == body && hasConnectedBody_ == (body != nullptr)) return;
    connected_.Reset(body);
    hasConnectedBody_ = body != nullptr;
    Changed();
}

void SpringJoint::SetAnchor(Vec2 anchor) {
    if (!Accept(*this, std::isfinite(anchor.x) && std::isfinite(anchor.y), "anchor")) return;
    anchor_ = anchor;
    Changed();
}

void SpringJoint::SetConnectedAnchor(Vec2 anchor) {
    if (!Accept(*this, std::isfinite(anchor.x) && std::isfinite(anchor.y), "connected anchor")) return;
    connectedAnchor_ = anchor;
    Changed();
}

void SpringJoint::SetDistance(float distance) {
    // Zero is allowed and pulls the anchors together; a negative length is refused.
    if (!Accept(*this, std::isfinite(distance) && distance >= 0.f, "distance")) return;
    distance_ = distance;
    Changed();
}

void SpringJoint::SetFrequency(float hertz) {
    // Negative values pass on purpose, since 0 or less means a rigid link.
    if (!Accept(*this, std::isfinite(hertz), "frequency")) return;
    frequency_ = hertz;
    Changed();
}

void SpringJoint::SetDampingRatio(float ratio) {
    if (!Accept(*this, std::isfinite(ratio) && ratio >= 0.f, "damping ratio")) return;
    dampingRatio_ = ratio;
    Changed();
}

void SpringJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

void SpringJoint::OnEnable() { runtime().System<PhysicsWorld>().RegisterJoint(*this); }
void SpringJoint::OnDisable() { runtime().System<PhysicsWorld>().UnregisterJoint(*this); }
void SpringJoint::OnDestroy() {
    // Skips the call when the spring is no longer registered.
    if (registered_) runtime().System<PhysicsWorld>().UnregisterJoint(*this);
}

}  // namespace engine
