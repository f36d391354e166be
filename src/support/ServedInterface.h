#pragma once
// How a lower layer reaches something a higher layer keeps: the lower layer
// declares an interface, a component of the higher layer implements it and
// serves it for as long as it lives, and callers ask for the one served now.
// The game state, for instance, serves the player's preferences to the sound
// manager and the texts, which cannot include it.
//
//   class PlayerPreferences { public: static PlayerPreferences* Current(); ... };
//   PlayerPreferences* PlayerPreferences::Current() { return ServedInterface<PlayerPreferences>::Get(); }
//
//   void Awake() override { ServedInterface<PlayerPreferences>::Serve(*this, *this); }
//   void OnApplicationQuit() override { ServedInterface<PlayerPreferences>::Withdraw(*this); }

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zb {

template <typename Interface> class ServedInterface {
public:
    // The implementation served now, or nullptr: none was served, it was
    // withdrawn, or the component serving it has been destroyed.
    static Interface* Get() { return owner_ ? implementation_ : nullptr; }

    // Serves `implementation` until `owner` is destroyed or withdraws it.
    // Only one implementation is served at a time: the game's long-lived
    // behaviours serve theirs once they are the instance.
    static void Serve(const engine::Component& owner, Interface& implementation) {
        ZB_ASSERT(!Get() || Get() == &implementation, "a second implementation served while one is served");
        owner_.Reset(&owner);
        implementation_ = &implementation;
    }

    // Ends the service if `implementation` is the one served.
    static void Withdraw(const Interface& implementation) {
        if (implementation_ != &implementation) return;
        owner_.Reset();
        implementation_ = nullptr;
    }

private:
    static inline engine::Ref<const engine::Component> owner_;
    static inline Interface* implementation_ = nullptr;
};

}  // namespace zb
