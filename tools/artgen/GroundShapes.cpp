/*
 * Builds ready-made ground outlines by combining simple shapes: an arch by cutting a smaller arch
 * out of a larger one, an island by blending a slab with a jagged polygon. The island's
 * irregularity comes from a generator seeded by the caller, so the order of its draws is part of
 * the result.
 */
#include "GroundShapes.h"

#include <algorithm>
#include <vector>

#include "Random.h"

namespace artgen::groundshapes {

Shape arch(float x, float y, float width, float height, float thickness) {
    const float half = width * 0.5f;
    // Limits the vault to 60 % of the height so legs remain: a 100 by 60 arch gets a vault of 36,
    // not 50.
    const float vault = std::min(half, height * 0.6f);
    const float cx = x + half;
    const Shape outer =
        shapes::rect({x, y + vault, x + width, y + height}) | shapes::ellipse({cx, y + vault}, half, vault);
    const float innerHalf = half - thickness;
    const float innerVault = vault - thickness;
    // Too thick for an opening, so the arch stays solid.
    if (innerHalf <= 0.0f || innerVault <= 0.0f) return outer;
    // Reaches 2 pixels past the feet so the cut leaves no thin strip along the bottom.
    const Shape inner = shapes::rect({x + thickness, y + vault, x + width - thickness, y + height + 2.0f}) |
                        shapes::ellipse({cx, y + vault}, innerHalf, innerVault);
    return outer - inner;
}

Shape island(float x, float top, float width, float height, std::uint32_t seed) {
    Random random(seed);
    const float half = width * 0.5f;
    const float slab = std::max(8.0f, height * 0.3f);
    const Shape body = shapes::rect({x - half, top, x + half, top + slab}, slab * 0.45f);
    // The underside: a fan of points from the left end down to the tip and
    // back up to the right end, each pushed in or out a little.
    std::vector<Vec2> pts;
    constexpr int kSteps = 6;
    const float tipX = x + random.range(-0.12f, 0.12f) * width;
    const float bottom = top + height;
    // Half way down the slab, so the polygon overlaps it and the two join without a gap.
    const float shoulder = top + slab * 0.5f;
    pts.push_back({x - half * 0.96f, shoulder});
    for (int i = 1; i < kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        // The sideways move lags behind the drop, which keeps the flanks full: at t = 0.5 the
        // point is half way down but 40 % of the way to the tip.
        const float px = lerp(x - half * 0.9f, tipX, t * t * 0.4f + t * 0.6f);
        const float py = lerp(shoulder, bottom, t);
        pts.push_back({px + random.range(-0.05f, 0.05f) * width, py});
    }
    pts.push_back({tipX, bottom});
    // Counts down so the points climb back up from the tip and the outline stays one loop.
    for (int i = kSteps - 1; i >= 1; --i) {
        const float t = static_cast<float>(i) / kSteps;
        const float px = lerp(x + half * 0.9f, tipX, t * t * 0.4f + t * 0.6f);
        const float py = lerp(shoulder, bottom, t);
        pts.push_back({px + random.range(-0.05f, 0.05f) * width, py});
    }
    pts.push_back({x + half * 0.96f, shoulder});
    return smoothUnion(body, shapes::polygon(std::move(pts)), 6.0f);
}

}  // namespace artgen::groundshapes
