#pragma once
// Maps world points and world sizes onto the pixels of a ground picture.
//
// The mapping is fixed by the picture's size in pixels and the size of the
// box its sprite covers in the world; the ground's rotation is ignored, so it
// holds for an unrotated ground. All arithmetic is single precision and every
// conversion to whole pixels rounds halves to the even neighbour.

#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"

namespace zb {

struct GroundMapping {
    int widthPixel = 0;
    int heightPixel = 0;
    float widthWorld = 0.f;
    float heightWorld = 0.f;

    // The pixel under `world` for a ground whose centre is at `groundCentre`.
    PixelPoint ToPixel(engine::Vec2 world, engine::Vec2 groundCentre) const;
    // Half of a world width (a circle's diameter) as a whole number of pixels.
    int HalfWidthToPixels(float worldWidth) const;

    // Pixels per world unit along each axis; 0 while the world size is unknown.
    float PixelsPerUnitX() const;
    float PixelsPerUnitY() const;
};

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond the int range (or not a number) are pinned to
// the nearest representable pixel so a wild position cannot misbehave.
int RoundPixel(float value);

}  // namespace zb
