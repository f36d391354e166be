#pragma once
// Makes the button on its scene object pressable `delay` seconds of real
// time after the object is shown, so a panel's button cannot be hit by the
// tap that opened it. Real time runs while the game is paused. It never makes
// the button non-interactable: whoever shows the panel leaves it so.
// Deactivating the object earlier ends the pending wait.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace zb {

class DelayedEnable : public engine::Component {
public:
    float delay = 1.5f;

    void OnEnable() override;
    // Waits `delay` seconds of real time, then makes the button interactable.
    engine::Sequence EnableObject();
};

}  // namespace zb
