#pragma once
// A colour as four bytes (0..255), the way the scenes give their tints.

#include <cstdint>

#include "engine/core/Math.h"

namespace zb {

struct ColorBytes {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr engine::Color ToColor() const {
        return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
                static_cast<float>(a) / 255.f};
    }
};

}  // namespace zb
