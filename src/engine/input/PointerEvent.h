#pragma once
// What interface elements and colliders are told about the pointer (the
// mouse or the one touch that drives it).

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    Vec2 position{};        // screen point now: logical pixels, origin bottom-left, y up
    Vec2 worldPosition{};   // the same point in the world, through the main camera
    Vec2 delta{};           // screen movement since the previous event of this press
    Vec2 pressPosition{};   // screen point where the press began
    bool dragging = false;  // the press has moved past the drag threshold
};

}  // namespace engine
