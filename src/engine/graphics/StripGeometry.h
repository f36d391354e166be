#pragma once
// The outline of a wide polyline (lines and trails): two edges offset to
// either side of the points by half the width at each point, joined at
// corners by a mitre that is limited to twice the half width, so a sharp
// turn never throws a spike across the screen.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DrawList;

struct StripEdges {
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    std::vector<std::size_t> source;  // index in the input of each edge pair
    void Clear() {
        left.clear();
        right.clear();
        source.clear();
    }
};

// Points closer than a hair to the previous kept one are skipped (their
// width goes with them). Returns false, with empty edges, when fewer than
// two distinct points remain. `widths` gives one full width per point.
bool BuildStripEdges(std::span<const Vec2> points, std::span<const float> widths, StripEdges& out);

// Adds to `list` the strip over `points` whose width and colour go from the
// start to the end values by `along` (one fraction, 0..1, per point).
struct StripLook {
    float startWidth;
    float endWidth;
    Color startColor;
    Color endColor;
};
void DrawStrip(DrawList& list, std::span<const Vec2> points, std::span<const float> along, const StripLook& look);

// Fraction of the way along the polyline at each point, 0 at the first and
// 1 at the last (all 0 for a line of no length).
std::vector<float> DistanceFractions(std::span<const Vec2> points);

}  // namespace engine
