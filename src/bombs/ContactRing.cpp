#include "bombs/ContactRing.h"

#include <cmath>

#include "bombs/GroundPixels.h"
#include "engine/core/Math.h"

namespace zb {

std::optional<PixelPoint> FirstOpaqueOnRing(const engine::Image& image, PixelPoint centre, int radius) {
    constexpr float kStep = 0.1f;
    constexpr float kFullTurn = 2.f * engine::math::kPi;
    // The angle advances by repeated single-precision addition, which gives
    // exactly 63 samples below a full turn.
    for (float t = 0.f; t < kFullTurn; t += kStep) {
        const double angle = static_cast<double>(t);
        const int dx = static_cast<int>(std::trunc(std::sin(angle) * radius));
        const int dy = static_cast<int>(std::trunc(std::cos(angle) * radius));
        const PixelPoint sample{centre.x + dx, centre.y + dy};
        if (IsOpaque(image.GetPixel(sample.x, sample.y))) return sample;
    }
    return std::nullopt;
}

}  // namespace zb
