/*
 * Reads the pointer's screen point from the runtime's input, and builds the camera mapping anew
 * for each world position.
 */
#include "engine/input/PointerPosition.h"

#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"

namespace engine {

Vec2 PointerScreenPosition(Runtime& runtime) { return runtime.input().PointerPosition(); }

Vec2 PointerWorldPosition(Runtime& runtime) {
    return ScreenMapping::Main(runtime).ScreenToWorld(runtime.input().PointerPosition());
}

}  // namespace engine
