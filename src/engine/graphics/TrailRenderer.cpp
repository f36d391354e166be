/*
 * Records where a moving object has been and draws the path as a strip that changes with age.
 * LateUpdate drops expired points and then may add the current position; Draw and bounds both
 * build their point list through Ribbon, so they agree on the shape, including the live head that
 * is never stored.
 */
#include "engine/graphics/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/StripGeometry.h"

namespace engine {

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    const double now = runtime().time().time;
    const double lifetime = std::max(time, 0.f);
    // Expiry runs before the emitting check, so a stopped trail still shrinks. A negative `time`
    // acts as zero and removes every point.
    std::erase_if(points_, [&](const Point& p) { return now - p.born >= lifetime; });
    if (!emitting_ || lifetime <= 0.0) return;
    const Vec2 here = transform().position().xy();
    if (points_.empty() || Vec2::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::Ribbon(std::vector<Vec2>& positions, std::vector<float>& ages) const {
    const double now = runtime().time().time;
    positions.clear();
    ages.clear();
    for (const Point& p : points_) {
        positions.push_back(p.position);
        // With a `time` of 0.5, a point born 0.2 seconds ago has age 0.4.
        ages.push_back(time > 0.f ? math::Clamp01(static_cast<float>((now - p.born) / time)) : 1.f);
    }
    if (emitting_ && !points_.empty()) {
        positions.push_back(transform().position().xy());
        ages.push_back(0.f);
    }
}

void TrailRenderer::Draw(DrawList& list) {
    std::vector<Vec2> positions;
    std::vector<float> ages;
    Ribbon(positions, ages);
    if (positions.size() < 2) return;
    DrawStrip(list, positions, ages, {startWidth, endWidth, startColor, endColor});
}

Rect TrailRenderer::bounds() const {
    std::vector<Vec2> positions;
    std::vector<float> ages;
    Ribbon(positions, ages);
    const Vec2 here = transform().position().xy();
    Vec2 lo = here, hi = here;
    for (const Vec2& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Points lie on the strip's centre line, so the box grows by half the larger width.
    const float pad = positions.empty() ? 0.f : std::max(startWidth, endWidth) * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2.f * pad, hi.y - lo.y + 2.f * pad};
}

}  // namespace engine
