#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Image.h"

namespace engine {

// One closed boundary of the opaque area of an image, in pixel-corner
// coordinates: (0, 0) is the bottom-left corner of the bottom-left pixel and
// (width, height) the top-right corner of the image, y upwards. The last
// point connects back to the first.
//
// Winding: outer boundaries run counter-clockwise and holes clockwise, so the
// opaque area always lies to the left of the direction of travel.
struct OutlinePath {
    std::vector<Vec2> points;
    bool isHole = false;
};

struct OutlineOptions {
    // A pixel is opaque when its alpha is at least this value.
    std::uint8_t alphaThreshold = 50;
    // Largest distance, in pixels, by which the simplified outline may cut
    // across the exact pixel boundary.
    float tolerance = 1.0f;
};

// Traces every boundary of the opaque area of `image`, outer boundaries and
// holes alike, and simplifies each. The exact boundary follows pixel edges;
// opaque pixels that touch only at a corner belong to the same outline.
// Every returned point is a corner of the exact boundary, so it lies on the
// true edge of the opaque area; the straight segments between points stay
// within `tolerance` of it. Paths left with fewer than 3 points (specks of
// a pixel or two) are dropped.
//
// Order: paths appear in the order in which a scan of the image, bottom row
// to top row and left to right within a row, first meets their lowest edge,
// so the same picture always gives the same paths in the same order.
std::vector<OutlinePath> ExtractOutline(const Image& image, const OutlineOptions& options = {});

// Pixel-corner coordinates to the sprite's local units: the pivot (0..1 in
// each axis, fraction of the image size) becomes the origin and
// `pixelsPerUnit` (positive) pixels make one unit.
Vec2 PixelToSpriteLocal(Vec2 pixelPoint, Vec2 imageSize, Vec2 pivot, float pixelsPerUnit);

// The outline of a sprite as the sprite keeps it: the paths in pixel-corner
// coordinates, and every path's points once more, concatenated path after
// path in the same order, in sprite-local units.
struct OutlineMesh {
    std::vector<OutlinePath> paths;
    std::vector<Vec2> vertices;

    // Sprite-local points of path `index` (a view into `vertices`).
    std::span<const Vec2> PathVertices(std::size_t index) const;
};

OutlineMesh BuildOutlineMesh(const Image& image, Vec2 pivot, float pixelsPerUnit, const OutlineOptions& options = {});

}  // namespace engine
