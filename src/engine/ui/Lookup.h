#pragma once
// Finding elements by rank: the rank-th component of type T among an object
// and its descendants, inactive ones included, in hierarchy order (depth
// first, children in order).

#include <cstddef>

#include "engine/core/GameObject.h"

namespace engine::ui {

template <typename T> T* NthInChildren(const GameObject& root, size_t rank) {
    const auto all = root.GetComponentsInChildren<T>(true);
    return rank < all.size() ? all[rank] : nullptr;
}

}  // namespace engine::ui
