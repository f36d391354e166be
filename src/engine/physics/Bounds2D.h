#pragma once
// An axis-aligned box in the world, given by its centre and its size.

#include "engine/core/Math.h"

namespace engine {

struct Bounds2D {
    Vec2 center{};
    Vec2 size{};

    constexpr Vec2 extents() const { return size * 0.5f; }
    constexpr Vec2 min() const { return center - size * 0.5f; }
    constexpr Vec2 max() const { return center + size * 0.5f; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
    constexpr bool Intersects(const Bounds2D& o) const {
        return min().x <= o.max().x && o.min().x <= max().x && min().y <= o.max().y && o.min().y <= max().y;
    }
    static constexpr Bounds2D FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace engine
