/*
 * Converts world positions and widths to picture pixels: the size cache supplies the measurements,
 * the mapping scales by them, and RoundPixel makes the results whole.
 */
#include "bombs/GroundMapping.h"

#include <cmath>
#include <limits>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"

namespace zb {

int RoundPixel(float value) {
    // NaN would pass both limit checks below, and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    // Pixel coordinates far outside any picture are all clamped to its edge
    // later, so pinning them here loses nothing.
    constexpr float kLimit = 1.0e9f;
    if (value > kLimit) return static_cast<int>(kLimit);
    if (value < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(std::nearbyint(value));
}

int32_t GroundSizeCache::WidthPixel(const engine::SpriteRenderer* sr) {
    // A missing renderer or sprite leaves the 0 in place, so a later call tries again.
    if (widthPixel == 0 && sr && sr->sprite()) widthPixel = static_cast<int32_t>(sr->sprite()->rect().width);
    return widthPixel;
}

int32_t GroundSizeCache::HeightPixel(const engine::SpriteRenderer* sr) {
    if (heightPixel == 0 && sr && sr->sprite()) heightPixel = static_cast<int32_t>(sr->sprite()->rect().height);
    return heightPixel;
}

float GroundMapping::PixelsPerUnitX() const {
    return widthWorld > 0.f ? static_cast<float>(widthPixel) / widthWorld : 0.f;
}

float GroundMapping::PixelsPerUnitY() const {
    return heightWorld > 0.f ? static_cast<float>(heightPixel) / heightWorld : 0.f;
}

PixelPoint GroundMapping::ToPixel(engine::Vec2 world, engine::Vec2 groundCentre) const {
    // The ground's centre maps to the picture's middle: with 400 pixels over 8 units, a point 1
    // unit to the right gives 200 + 50 = 250.
    const float x = static_cast<float>(widthPixel) * 0.5f + (world.x - groundCentre.x) * PixelsPerUnitX();
    const float y = static_cast<float>(heightPixel) * 0.5f + (world.y - groundCentre.y) * PixelsPerUnitY();
    return {RoundPixel(x), RoundPixel(y)};
}

int GroundMapping::HalfWidthToPixels(float worldWidth) const {
    // An unknown world width gives radius 0 instead of a division by zero.
    if (widthWorld <= 0.f) return 0;
    return RoundPixel(worldWidth * 0.5f * static_cast<float>(widthPixel) / widthWorld);
}

}  // namespace zb
