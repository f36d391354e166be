#pragma once
// What several benchmarks share: a quiet runtime without a display, and the
// disc erase the ground benchmarks measure.

#include <cmath>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"

namespace bench {

// Deterministic, seeded, no display, logging only to memory.
inline engine::RuntimeOptions QuietRuntime() {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.dataFolder = std::filesystem::temp_directory_path() / "zb-bench";
    return o;
}

// Filled disc of transparent pixels, column by column, each column's half
// height rounded to even.
inline void EraseDisc(engine::Image& image, int cx, int cy, int r) {
    constexpr engine::Color32 kClear{0, 0, 0, 0};
    for (int i = 0; i <= r; ++i) {
        const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<float>(r * r - i * i))));
        for (int j = 0; j <= h; ++j) {
            image.SetPixel(cx + i, cy + j, kClear);
            image.SetPixel(cx - i, cy + j, kClear);
            image.SetPixel(cx + i, cy - j, kClear);
            image.SetPixel(cx - i, cy - j, kClear);
        }
    }
}

}  // namespace bench
