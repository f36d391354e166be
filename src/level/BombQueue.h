#pragma once
// The level's bomb queue: the bombs not yet spent, first the one on (or on
// its way to) the hook, each standing at its slot's scale; whether the first
// is on the hook; and whether the blast of the bomb in play caught an extra
// bomb, which holds that bomb at the head of the queue until the won bombs
// have arrived. The level controller owns one and moves the bombs; it alone
// changes the queue, everything else reads it.

#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace zb {

class BombQueue {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Uniform local scale of a bomb standing in each queue slot.
    static constexpr float kDefaultBombScales[] = {12.f, 12.5f, 11.f, 8.f, 7.f, 5.f};

    const std::vector<ObjectRef>& bombs() const { return bombs_; }
    const std::vector<float>& scales() const { return scales_; }
    const bool& onHook() const { return onHook_; }
    const bool& extraBombCaptured() const { return extraBombCaptured_; }

    // A bomb the level file names, behind the others.
    void Append(ObjectRef bomb) { bombs_.push_back(std::move(bomb)); }
    // A bomb awarded for a video: it goes to the hook next.
    void PutFirst(ObjectRef bomb) { bombs_.insert(bombs_.begin(), std::move(bomb)); }
    // A bomb won from an extra bomb: right behind the first.
    void InsertWon(ObjectRef bomb);
    // A spent bomb leaves the queue (nothing changes for one not in it).
    void Remove(const engine::GameObject& bomb);
    // The first bomb leaves the queue; nothing changes when it is empty.
    void DropFirst();
    // The first two trade places; nothing changes with fewer than two.
    void SwapFirstTwo();

    void SetOnHook(bool onHook) { onHook_ = onHook; }
    void SetExtraBombCaptured(bool captured) { extraBombCaptured_ = captured; }
    // Whether a capture was pending; it is not any more.
    bool TakeCapture();

private:
    std::vector<ObjectRef> bombs_;
    std::vector<float> scales_{std::begin(kDefaultBombScales), std::end(kDefaultBombScales)};
    bool onHook_ = false;
    bool extraBombCaptured_ = false;
};

}  // namespace zb
