#pragma once
// The parts of the world and level cards are found by their position among
// the card's children.

#include <cstddef>

#include "engine/core/GameObject.h"

namespace zb {

// Child `index` of `card`, or nullptr when it has fewer children.
inline engine::GameObject* CardChild(const engine::GameObject& card, size_t index) {
    return index < card.children().size() ? card.children()[index] : nullptr;
}

}  // namespace zb
