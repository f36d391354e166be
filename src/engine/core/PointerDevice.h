#pragma once
// The kind of pointer the person plays with: a mouse (clicks and drags with
// a button held) or a touch screen (taps and a finger's drags). Texts that
// describe an action are worded for it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class PointerDevice : uint8_t { Mouse, Touch };

// "mouse" or "touch"; nothing for any other name.
inline std::optional<PointerDevice> PointerDeviceNamed(std::string_view name) {
    if (name == "mouse") return PointerDevice::Mouse;
    if (name == "touch") return PointerDevice::Touch;
    return std::nullopt;
}

}  // namespace engine
