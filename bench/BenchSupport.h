#pragma once
// What several benchmarks share: a quiet runtime without a display, and the
// disc erase the ground benchmarks measure.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"

namespace bench {

// Deterministic, seeded, no display, logging only to memory.
inline engine::RuntimeOptions QuietRuntime() {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.dataFolder = std::filesystem::temp_directory_path() / ("zb-bench-" + std::to_string(::getpid()));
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

// Copies the square of `radius` pixels around (cx, cy) from `from` back into
// `image` (same size), undoing a blast there at the cost of its own area.
inline void RestoreSquare(engine::Image& image, const engine::Image& from, int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) image.SetPixel(x, y, from.GetPixel(x, y));
}

// A ground of `width` x `height` pixels of `fill` with a hundred earlier
// blasts, placed by a fixed linear congruential sequence so every run sees the
// same picture. `carve(image, x, y, radius)` makes each blast.
template <typename Carve> engine::Image CrateredGround(int width, int height, engine::Color32 fill, Carve carve) {
    engine::Image image(width, height, fill);
    std::uint32_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int blast = 0; blast < 100; ++blast) {
        // Drawn one by one: as function arguments their order would be the compiler's choice.
        const int x = next(width);
        const int y = next(height);
        carve(image, x, y, 12 + next(30));
    }
    return image;
}

}  // namespace bench
