/*
 * Keeps a checked radius and hands it on unscaled as a single circle piece; a new radius only
 * marks the shape as changed.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CircleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Warning("circle collider on '" + gameObject().name() + "': radius " + std::to_string(radius) +
                     " is not a size; kept " + std::to_string(radius_));
        return;
    }
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

float CircleCollider::worldRadius() const {
    const Vec3 s = transform().lossyScale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 at scale (-2, 1) gives
    // 1, not 0.5.
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider::AppendLocalShapes(std::vector<ColliderShape>& out) const {
    out.push_back(ColliderShape::Circle(offset(), radius_));
}

}  // namespace engine
