#pragma once
// What a behaviour is told when a collision contact of one of its object's
// colliders begins or ends (Component::OnCollisionEnter / OnCollisionExit).

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    // World points where the two shapes touch when the contact begins (one or
    // two points); empty when the contact ends.
    std::vector<Vec2> contacts;
    // The other side's velocity minus this side's, at the first contact point
    // (at the bodies' centres when the contact ends). Static sides count as
    // still.
    Vec2 relativeVelocity{};
};

}  // namespace engine
