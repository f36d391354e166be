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
template <typename T> T* PickFromPool(const std::vector<engine::Ref<T>>& pool, engine::RandomGenerator& random) {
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

// Places the next member of `pool` (as PickFromPool chooses it): a member
// taken back while still showing is switched off first, so that its effect
// starts over; `place(member)` puts it where it goes while it is off; then it
// is switched on. Gives the member, or nullptr when the pool has none left.
template <typename T, typename Place>
T* PlaceFromPool(const std::vector<engine::Ref<T>>& pool, engine::RandomGenerator& random, Place&& place) {
    T* member = PickFromPool(pool, random);
    if (!member) return nullptr;
    engine::GameObject& object = member->gameObject();
    if (object.activeSelf()) object.SetActive(false);
    place(*member);
    object.SetActive(true);
    return member;
}

}  // namespace zb
