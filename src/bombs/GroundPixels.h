#pragma once
// Pixel rules of a destructible ground picture: which pixels count as
// ground, how many are left, and how a blast clears a disc of them.

#include <cstdint>

#include "bombs/PixelPoint.h"
#include "engine/graphics/Image.h"

namespace zb {

// A pixel is ground when its alpha is at least this value; the same
// threshold serves counting, the bomb's contact test and the outline scan.
inline constexpr std::uint8_t kOpaqueAlpha = 50;

inline bool IsOpaque(engine::Color32 pixel) { return pixel.a >= kOpaqueAlpha; }

// Pixels whose alpha is below the opaque threshold.
int CountTransparentPixels(const engine::Image& image);

// Pixels whose alpha reaches the opaque threshold.
inline int CountOpaquePixels(const engine::Image& image) {
    return image.Width() * image.Height() - CountTransparentPixels(image);
}

// Clears a filled disc of `radius` pixels around `centre` to transparent
// black: column i (0..radius) on each side clears rows up to
// round(sqrt(radius^2 - i^2)) above and below the centre row, halves to
// even. Coordinates beyond the picture land on its edge pixels. A negative
// radius clears nothing. Returns how many opaque pixels the disc cleared
// (each pixel once, however often the edge clamping lands on it), so a
// running count of opaque pixels stays exact without a recount.
int CarveDisc(engine::Image& image, PixelPoint centre, int radius);

}  // namespace zb
