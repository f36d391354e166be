/*
 * Stamps objects from one counter shared by all pools, so the smaller of two stamps is the earlier
 * placement.
 */
#include "bombs/PoolMember.h"

namespace zb {

std::uint64_t PoolMember::nextOrder_ = 0;

void PoolMember::MarkPlaced(engine::GameObject& object) {
    PoolMember* mark = object.GetComponent<PoolMember>();
    if (!mark) mark = &object.AddComponent<PoolMember>();
    // Incrementing first makes the earliest stamp 1, which keeps 0 free for objects never placed.
    mark->placedOrder = ++nextOrder_;
}

std::uint64_t PoolMember::PlacedOrder(const engine::GameObject& object) {
    const PoolMember* mark = object.GetComponent<PoolMember>();
    return mark ? mark->placedOrder : 0;
}

}  // namespace zb
