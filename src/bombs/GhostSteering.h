#pragma once
// The push a drag on the play area gives a flying ghost bomb: toward where
// the finger is relative to where the drag began, stronger the faster the
// bomb flies, weaker the more drag the body has gathered (and reversed past
// 2.5), and with no lift while the bomb falls at 1 unit per second or faster.

#include "engine/core/Math.h"

namespace zb {

struct GhostSteering {
    // Each drag update adds this much linear drag to the bomb's body.
    static constexpr float kDragPerUpdate = 0.01f;
    static constexpr float kDragCeiling = 2.5f;
    // Falling at this vertical speed or faster, the push has no vertical part.
    static constexpr float kFallingSpeed = -1.f;

    // The force for one drag update. `direction` need not be a unit vector;
    // a zero one gives no push.
    static engine::Vec2 Force(engine::Vec2 velocity, engine::Vec2 direction, float linearDrag) {
        const engine::Vec2 unit = direction.Normalized();
        engine::Vec2 force = unit * ((velocity.Length() + 1.f) * (kDragCeiling - linearDrag));
        if (velocity.y <= kFallingSpeed) force.y = 0.f;
        return force;
    }
};

}  // namespace zb
