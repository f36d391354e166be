#pragma once
// Conversions between the engine's types and Box2D's, shared by the physics
// module's sources (one world unit is one Box2D metre).

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_detail {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace engine::physics_detail
