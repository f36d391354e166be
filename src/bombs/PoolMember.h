#pragma once
// Marks a pooled scene object (an explosion, a blurred star) with the order
// in which it was last placed, so that a pool with no free member can re-use
// the one placed longest ago. The mark lives on the object itself, so every
// user of a shared pool sees the same order.

#include <cstdint>

#include "engine/core/Component.h"

namespace zb {

class PoolMember : public engine::Component {
public:
    // Records that `object` is being placed now (adds the mark if missing).
    static void MarkPlaced(engine::GameObject& object);
    // When `object` was last placed; 0 if never.
    static std::uint64_t PlacedOrder(const engine::GameObject& object);

    std::uint64_t placedOrder = 0;

private:
    static std::uint64_t nextOrder_;
};

}  // namespace zb
