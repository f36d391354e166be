#pragma once
// The rule of the game's long-lived behaviours (game state, sound, rewarded
// video, leaderboard, reminders): the first one of a kind to be created
// becomes the instance and its scene object survives scene changes; a later
// one destroys its own scene object at creation. The slot reads as empty once
// the instance is destroyed, and its owner releases it when the app quits.
//
// Each such behaviour keeps one slot as a static member:
//
//   void Awake() override {
//       if (!slot_.Claim(*this)) return;   // a duplicate: its object is going away
//       ...
//   }
//   void OnApplicationQuit() override { slot_.Release(*this); }

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace zb {

template <typename T> class Singleton {
public:
    // Makes `candidate` the instance when there is none and marks its scene
    // object to survive scene changes. When another instance lives, destroys
    // the candidate's scene object and returns false.
    bool Claim(T& candidate) {
        if (T* current = instance_.Get()) {
            if (current == &candidate) return true;
            candidate.runtime().Destroy(candidate.gameObject());
            return false;
        }
        instance_.Reset(&candidate);
        candidate.runtime().DontDestroyOnLoad(candidate.gameObject());
        return true;
    }

    // Empties the slot if `holder` is the instance.
    void Release(const T& holder) {
        if (Is(holder)) instance_.Reset();
    }

    bool Is(const T& candidate) const { return instance_.Get() == &candidate; }
    T* Get() const { return instance_.Get(); }

private:
    engine::Ref<T> instance_;
};

}  // namespace zb
