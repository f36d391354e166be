#pragma once
// Where the pointer is now, on the screen and in the world.

#include "engine/core/Math.h"

namespace engine {

class Runtime;

// Logical pixels of the reference screen, origin bottom-left, y up.
Vec2 PointerScreenPosition(Runtime& runtime);
// The screen point carried into the world by the main camera.
Vec2 PointerWorldPosition(Runtime& runtime);

}  // namespace engine
