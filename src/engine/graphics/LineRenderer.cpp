/*
 * Turns an editable list of 3D points into a flat strip on the draw list. Drawing and bounds both
 * start from WorldPoints, which rebuilds its result on each call, so edits to the points or the
 * transform need no cache invalidation.
 */
#include "engine/graphics/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/StripGeometry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    // The conditional yields a copy of the last point, so growing the vector cannot invalidate the
    // fill value.
    points_.resize(n, points_.empty() ? Vec3{} : points_.back());
}

Vec3 LineRenderer::GetPosition(int index) const {
    // Must precede the clamp, whose upper limit would be -1 on an empty line.
    if (points_.empty()) return {};
    return points_[static_cast<std::size_t>(std::clamp(index, 0, positionCount() - 1))];
}

void LineRenderer::SetPosition(int index, Vec3 point) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("line '" + gameObject().name() + "' has no point " + std::to_string(index) + " (it has " +
                     std::to_string(positionCount()) + ")");
        return;
    }
    points_[static_cast<std::size_t>(index)] = point;
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> world;
    world.reserve(points_.size());
    for (const Vec3& p : points_) world.push_back(useWorldSpace_ ? p.xy() : transform().TransformPoint(p.xy()));
    return world;
}

void LineRenderer::Draw(DrawList& list) {
    if (points_.size() < 2) return;
    const std::vector<Vec2> world = WorldPoints();
    // Fractions are measured on the transformed points, so object scaling counts towards the
    // taper.
    DrawStrip(list, world, DistanceFractions(world), {startWidth_, endWidth_, startColor_, endColor_});
}

Rect LineRenderer::bounds() const {
    const std::vector<Vec2> world = WorldPoints();
    if (world.empty()) {
        const Vec2 p = transform().position().xy();
        return {p.x, p.y, 0.f, 0.f};
    }
    Vec2 lo = world[0], hi = world[0];
    for (const Vec2& p : world) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Half the wider end pads every side: widths 0.2 and 0.6 give 0.3, so points (0,0) and (4,0)
    // yield {-0.3, -0.3, 4.6, 0.6}.
    const float pad = std::max(startWidth_, endWidth_) * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2.f * pad, hi.y - lo.y + 2.f * pad};
}

}  // namespace engine
