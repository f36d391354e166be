#pragma once
// Hides its scene object `lifeTime` seconds of game time after it is shown.
// Every activation (object activated or behaviour enabled) starts a fresh
// wait; deactivating the object earlier ends the pending one. Game time
// stops at time scale 0, so a paused game keeps the object visible.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace zb {

class ADesactivar : public engine::Component {
public:
    float lifeTime = 1.f;

    void OnEnable() override;
    // Waits `lifeTime` seconds of game time, then deactivates the scene object.
    engine::Sequence Deactive();
};

}  // namespace zb
