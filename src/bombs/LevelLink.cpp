/*
 * Holds the program's single current level link beside the component that registered it; a later
 * Register replaces the pair.
 */
#include "bombs/LevelLink.h"

#include "engine/core/Component.h"

namespace zb {

namespace {

struct Registered {
    engine::Ref<engine::Component> owner;
    LevelLink* link = nullptr;
};

Registered& Slot() {
    static Registered registered;
    return registered;
}

}  // namespace

LevelLink* LevelLink::Current() {
    const Registered& registered = Slot();
    // `link` is a raw pointer, so the owner's reference decides whether it may still be handed
    // out.
    return registered.owner ? registered.link : nullptr;
}

void LevelLink::Register(engine::Component& owner, LevelLink& link) {
    Slot() = Registered{engine::Ref<engine::Component>(&owner), &link};
}

}  // namespace zb
