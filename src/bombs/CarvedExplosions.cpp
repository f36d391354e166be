/*
 * Keeps weak references in a vector searched by instance id, and weeds out gone objects on each
 * lookup, removal or count.
 */
#include "bombs/CarvedExplosions.h"

#include <algorithm>

namespace zb {

void CarvedExplosions::DropGone() {
    std::erase_if(entries_, [](const engine::Ref<engine::GameObject>& e) { return !e; });
}

// Dropping gone entries may change the list, so even this query is not const.
bool CarvedExplosions::Contains(const engine::GameObject& explosion) {
    DropGone();
    const uint64_t id = explosion.InstanceId();
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e.Id() == id; });
}

bool CarvedExplosions::Add(engine::GameObject& explosion) {
    if (Contains(explosion)) return false;
    entries_.emplace_back(&explosion);
    return true;
}

void CarvedExplosions::Remove(const engine::GameObject& explosion) {
    const uint64_t id = explosion.InstanceId();
    // One pass removes gone entries too; an unlisted explosion leaves the live ones as they are.
    std::erase_if(entries_, [id](const engine::Ref<engine::GameObject>& e) { return !e || e.Id() == id; });
}

size_t CarvedExplosions::size() {
    DropGone();
    return entries_.size();
}

}  // namespace zb
