#pragma once
// Where the ground's blurred stars may pop up: for every vertex of the
// ground's outline, the first bit of intact ground found on rings of growing
// radius around it.

#include <functional>
#include <span>
#include <vector>

#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"
#include "engine/graphics/Image.h"

namespace zb {

inline constexpr int kBlurredScanMinRadius = 4;
inline constexpr int kBlurredScanMaxRadius = 24;
// One pixel of the ground picture in the ground's own, unscaled units.
inline constexpr float kGroundUnitsPerPixel = 0.02f;

// For each outline vertex (ground-local units, in mesh order) tries the
// radii 4..24 and, for each, the angles 0.0, 0.6, ... 6.0 rad; the offset of
// a sample is (trunc(sin t * r), trunc(cos t * r)) pixels from the vertex's
// pixel. At the first opaque sample the local point vertex + offset * 0.02
// is kept and the scan moves to the next vertex; a vertex with no opaque
// sample adds nothing. `localToPixel` carries a local vertex to its pixel.
std::vector<engine::Vec2> ScanBlurredPoints(const engine::Image& image, std::span<const engine::Vec2> localVertices,
                                            const std::function<PixelPoint(engine::Vec2)>& localToPixel);

}  // namespace zb
