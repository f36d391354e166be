#pragma once
// A text in both of the game's languages, and the wordings of an action for
// each pointer device: a click and a drag with the mouse, a tap and a finger
// on a touch screen.

#include "engine/core/PointerDevice.h"

namespace zb {

struct TextPair {
    const char* spanish;
    const char* english;
};

struct ActionText {
    TextPair mouse;
    TextPair touch;

    constexpr const TextPair& For(engine::PointerDevice device) const {
        return device == engine::PointerDevice::Touch ? touch : mouse;
    }
};

}  // namespace zb
