#pragma once
// Null-safe activation of scene objects held by weak reference: the level
// controller's panels and markers may be missing from a scene, or gone.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace zb {

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

inline bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

}  // namespace zb
