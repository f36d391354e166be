#pragma once
// The ground's contact test for a flying body: samples a ring of pixels
// around the body's centre and reports whether any of them is ground.

#include <optional>

#include "bombs/PixelPoint.h"
#include "engine/graphics/Image.h"

namespace zb {

// Walks the ring of `radius` pixels around `centre` at angles 0.0, 0.1, ...
// 6.2 rad (63 samples; the offset of each is (trunc(sin t * r),
// trunc(cos t * r))) and returns the first sample that lands on an opaque
// pixel, or nothing. Only the ring is sampled, not the disc inside it.
std::optional<PixelPoint> FirstOpaqueOnRing(const engine::Image& image, PixelPoint centre, int radius);

}  // namespace zb
