/*
 * Spawns one explosion per press at the press's world position, as a sibling of this object;
 * without a template, presses do nothing.
 */
#include "frontend/PlaygroundBlaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerEvent.h"

namespace zb {

void PlaygroundBlaster::OnPointerDown(const engine::PointerEvent& event) {
    if (!explosion) return;
    runtime().Instantiate(
        *explosion, {.parent = gameObject().parent(), .position = engine::Vec3{event.worldPosition}, .active = true});
}

}  // namespace zb
