#pragma once
// The explosion objects some ground has already carved a hole for. One list
// is shared by every ground for the whole run, so an explosion carves at
// most one ground, and carves again only after a bomb re-uses it and takes
// it off the list.
//
// Entries are weak references compared by instance id: an object of a later
// scene is never mistaken for an entry of an earlier one, even at the same
// address, and entries whose objects are gone are dropped along the way.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace zb {

class CarvedExplosions {
public:
    bool Contains(const engine::GameObject& explosion);
    // Adds `explosion` unless it is already there; true if it was added.
    bool Add(engine::GameObject& explosion);
    void Remove(const engine::GameObject& explosion);
    // Live entries.
    size_t size();

private:
    void DropGone();
    std::vector<engine::Ref<engine::GameObject>> entries_;
};

}  // namespace zb
