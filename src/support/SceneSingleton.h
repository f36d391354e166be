#pragma once
// The rule shared by the game's one-of-a-kind behaviours: the first instance
// created becomes the instance and is kept in a static slot; a later
// duplicate destroys its own scene object at creation. The slot is a weak
// reference, so it also reads as empty once the instance has been destroyed,
// and the owner clears it when the app quits.
//
//   void SoundManager::Awake() {
//       if (!ClaimSingleton(soundManager, *this, SingletonLifetime::WholeRun)) return;
//       ...
//   }
//   void SoundManager::OnApplicationQuit() { ReleaseSingleton(soundManager, *this); }

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace zb {

enum class SingletonLifetime {
    WholeRun,   // the instance's scene object survives scene changes
    ThisScene,  // the instance lives and dies with its scene
};

// Makes `candidate` the instance when `slot` is empty and returns true.
// Otherwise, when the instance is another behaviour, destroys the
// candidate's scene object and returns false (the caller should stop its
// creation there). Claiming again with the instance itself returns true.
template <typename T>
bool ClaimSingleton(engine::Ref<T>& slot, T& candidate, SingletonLifetime lifetime) {
    if (!slot) {
        slot.Reset(&candidate);
        if (lifetime == SingletonLifetime::WholeRun) candidate.runtime().DontDestroyOnLoad(candidate.gameObject());
        return true;
    }
    if (slot.Get() == &candidate) return true;
    candidate.runtime().Destroy(candidate.gameObject());
    return false;
}

// Empties `slot` if it holds `candidate` (a duplicate leaves it alone).
template <typename T>
void ReleaseSingleton(engine::Ref<T>& slot, const T& candidate) {
    if (slot.Get() == &candidate) slot.Reset();
}

}  // namespace zb
