/*
 * Picks the box by the collider's run-time type; a circle's local offset is mapped to the world,
 * and a radius of 0.25 gives width 0.5.
 */
#include "bombs/ColliderBox.h"

#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"

namespace zb {

engine::Bounds2D MeasuredBox(const engine::Collider& collider) {
    if (const auto* circle = dynamic_cast<const engine::CircleCollider*>(&collider)) {
        const float diameter = 2.f * circle->worldRadius();
        return {circle->transform().TransformPoint(circle->offset()), {diameter, diameter}};
    }
    return collider.bounds();
}

}  // namespace zb
