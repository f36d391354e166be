#pragma once
// Choosing the member of a pool to place next: a free member (one whose
// object is inactive) picked uniformly at random; when every member is in
// use, the one placed longest ago is taken back rather than placing nothing.

#include <vector>

#include "bombs/PoolMember.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace zb {

// Members destroyed meanwhile are skipped; nullptr only when none is left.
// The chosen member is marked as placed now.
template <typename T>
T* PickFromPool(const std::vector<engine::Ref<T>>& pool, engine::RandomGenerator& random) {
    std::vector<T*> free;
    T* oldest = nullptr;
    for (const engine::Ref<T>& ref : pool) {
        T* member = ref.Get();
        if (!member) continue;
        engine::GameObject& object = member->gameObject();
        if (!object.activeSelf()) free.push_back(member);
        if (!oldest || PoolMember::PlacedOrder(object) < PoolMember::PlacedOrder(oldest->gameObject())) oldest = member;
    }
    T* chosen = free.empty() ? oldest : free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
    if (chosen) PoolMember::MarkPlaced(chosen->gameObject());
    return chosen;
}

// True when the pool member's object is inactive, i.e. free to be placed.
template <typename T>
bool NotSpawned(const T& member) {
    return !member.gameObject().activeSelf();
}

}  // namespace zb
