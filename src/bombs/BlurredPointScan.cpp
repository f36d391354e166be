/*
 * Searches the picture outwards from each outline vertex and turns the first opaque pixel's offset
 * back into local units, giving at most one point per vertex, in vertex order.
 */
#include "bombs/BlurredPointScan.h"

#include <cmath>

#include "bombs/GroundPixels.h"

namespace zb {

std::vector<engine::Vec2> ScanBlurredPoints(const engine::Image& image, std::span<const engine::Vec2> localVertices,
                                            const std::function<PixelPoint(engine::Vec2)>& localToPixel) {
    constexpr float kStep = 0.6f;
    constexpr float kFullTurn = 2.f * engine::math::kPi;
    std::vector<engine::Vec2> points;
    for (const engine::Vec2 vertex : localVertices) {
        const PixelPoint centre = localToPixel(vertex);
        bool found = false;
        for (int radius = kBlurredScanMinRadius; radius <= kBlurredScanMaxRadius && !found; ++radius) {
            const float r = static_cast<float>(radius);
            // Eleven samples a ring: 6.0 is below a full turn (about 6.283), 6.6 is not.
            for (float t = 0.f; t < kFullTurn; t += kStep) {
                // Truncation pulls samples towards the centre: radius 4 at 0.6 rad gives (2.26,
                // 3.30), so pixel offset (2, 3) and local offset (0.04, 0.06).
                const int dx = static_cast<int>(std::trunc(std::sin(t) * r));
                const int dy = static_cast<int>(std::trunc(std::cos(t) * r));
                if (IsOpaque(image.GetPixel(centre.x + dx, centre.y + dy))) {
                    points.push_back(vertex + engine::Vec2{static_cast<float>(dx) * kGroundUnitsPerPixel,
                                                           static_cast<float>(dy) * kGroundUnitsPerPixel});
                    // The break leaves only the angle loop; this flag ends the radius loop.
                    found = true;
                    break;
                }
            }
        }
    }
    return points;
}

}  // namespace zb
