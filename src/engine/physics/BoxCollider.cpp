/*
 * Keeps a checked box size and turns it into one polygon around the offset; a new size only marks
 * the shape as changed.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void BoxCollider::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.f || size.y < 0.f) {
        Log::Warning("box collider on '" + gameObject().name() + "': size is not a size; kept as it was");
        return;
    }
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::AppendLocalShapes(std::vector<ColliderShape>& out) const {
    const Vec2 h = size_ * 0.5f;
    // A box without width or height has no area, so it adds no piece.
    if (h.x <= 0.f || h.y <= 0.f) return;
    const Vec2 o = offset();
    // Counter-clockwise from the bottom left: size 2 by 1 without offset starts (-1, -0.5), (1,
    // -0.5).
    out.push_back(
        ColliderShape::Polygon({o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}}));
}

}  // namespace engine
