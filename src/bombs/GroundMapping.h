#pragma once
// Maps world points and world sizes onto the pixels of a ground picture.
//
// The mapping is fixed by the picture's size in pixels and the size of the
// box its sprite covers in the world; the ground's rotation is ignored, so it
// holds for an unrotated ground. All arithmetic is single precision and every
// conversion to whole pixels rounds halves to the even neighbour.

#include <cstdint>

#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/SpriteRenderer.h"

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

// The sizes a ground's mapping is made of, for a ground drawn by a sprite
// renderer: the picture's size in pixels and the world size of the box it
// draws. Each is read on its first use and kept from then on (0: not read
// yet, asked again next time), so the mapping stays the one of the intact
// picture however the ground changes. The level's ground and the level
// selection's ground measure their drawn box each their own way, and pass
// that measure in.
struct GroundSizeCache {
    int32_t WidthPixel(const engine::SpriteRenderer* sr);
    int32_t HeightPixel(const engine::SpriteRenderer* sr);
    // `drawnSize()` gives the drawn box's world size; it is called only
    // while the size is still unknown.
    template <class Measure> float WidthWorld(Measure&& drawnSize) {
        if (widthWorld == 0.f) widthWorld = drawnSize().x;
        return widthWorld;
    }
    template <class Measure> float HeightWorld(Measure&& drawnSize) {
        if (heightWorld == 0.f) heightWorld = drawnSize().y;
        return heightWorld;
    }
    template <class Measure> GroundMapping Mapping(const engine::SpriteRenderer* sr, Measure&& drawnSize) {
        return {.widthPixel = WidthPixel(sr),
                .heightPixel = HeightPixel(sr),
                .widthWorld = WidthWorld(drawnSize),
                .heightWorld = HeightWorld(drawnSize)};
    }

    int32_t widthPixel = 0;
    int32_t heightPixel = 0;
    float widthWorld = 0.f;
    float heightWorld = 0.f;
};

// The size and pixel-mapping queries of a ground drawn by one sprite, written
// once for the level's ground and the level selection's ground. `Ground`
// derives from it and lets it read (as a friend) its sprite renderer `sr` and
// `DrawnSize()`, its drawn box's world size measured its own way.
template <class Ground>
class MappedGround {
public:
    float WidthWorld() { return sizes_.WidthWorld([this] { return ground().DrawnSize(); }); }
    float HeightWorld() { return sizes_.HeightWorld([this] { return ground().DrawnSize(); }); }
    int32_t WidthPixel() { return sizes_.WidthPixel(ground().sr.Get()); }
    int32_t HeightPixel() { return sizes_.HeightPixel(ground().sr.Get()); }
    PixelPoint World2Pixel(engine::Vec2 position) {
        return Mapping().ToPixel(position, ground().transform().position().xy());
    }

protected:
    GroundMapping Mapping() { return sizes_.Mapping(ground().sr.Get(), [this] { return ground().DrawnSize(); }); }

private:
    Ground& ground() { return static_cast<Ground&>(*this); }
    // The picture's size in pixels and its drawn box in the world, read once.
    GroundSizeCache sizes_;
};

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond the int range (or not a number) are pinned to
// the nearest representable pixel so a wild position cannot misbehave.
int RoundPixel(float value);

}  // namespace zb
