/*
 * Widens a line of points into a strip with a left and a right edge. DrawStrip interpolates widths
 * along the line, has the edges built, then colours the points that survived and passes everything
 * to the draw list. The fractions it needs can come from DistanceFractions, which measures them by
 * length.
 */
#include "engine/graphics/StripGeometry.h"

#include <algorithm>

#include "engine/graphics/DrawList.h"

namespace engine {

namespace {
constexpr float kMergeDistance = 1e-5f;
constexpr float kMitreLimit = 2.f;
Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
}  // namespace

void DrawStrip(DrawList& list, std::span<const Vec2> points, std::span<const float> along, const StripLook& look) {
    std::vector<float> widths(points.size());
    // `along` is indexed by point, so it needs at least as many entries as `points`.
    for (std::size_t i = 0; i < points.size(); ++i) widths[i] = math::Lerp(look.startWidth, look.endWidth, along[i]);
    StripEdges edges;
    if (!BuildStripEdges(points, widths, edges)) return;
    std::vector<Color> colors;
    colors.reserve(edges.source.size());
    // Merged points are missing from the edges; `source` maps each edge pair back to its original
    // point, keeping colours aligned.
    for (const std::size_t i : edges.source) colors.push_back(Color::Lerp(look.startColor, look.endColor, along[i]));
    list.AddStrip(edges.left, edges.right, colors);
}

bool BuildStripEdges(std::span<const Vec2> points, std::span<const float> widths, StripEdges& out) {
    out.Clear();
    const std::size_t n = std::min(points.size(), widths.size());
    std::vector<std::size_t> kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Compared with the last kept point, not the previous one, so a run of tiny steps still
        // counts once it adds up. Near-duplicates would have no usable direction.
        if (!kept.empty() && Vec2::Distance(points[kept.back()], points[i]) < kMergeDistance) continue;
        kept.push_back(i);
    }
    if (kept.size() < 2) return false;

    for (std::size_t k = 0; k < kept.size(); ++k) {
        const Vec2 p = points[kept[k]];
        const Vec2 in = k > 0 ? (p - points[kept[k - 1]]).Normalized() : Vec2{};
        const Vec2 out_ = k + 1 < kept.size() ? (points[kept[k + 1]] - p).Normalized() : Vec2{};
        const float half = std::max(widths[kept[k]], 0.f) * 0.5f;
        Vec2 offset;
        if (k == 0 || k + 1 == kept.size()) {
            offset = Perpendicular(k == 0 ? out_ : in) * half;
        } else {
            Vec2 tangent = (in + out_).Normalized();
            // Opposite directions cancel out to zero; using the incoming one gives the plain half
            // width here.
            if (tangent.SqrLength() == 0.f) tangent = in;  // the line doubles back on itself
            const Vec2 normal = Perpendicular(tangent);
            const float cosine = Vec2::Dot(normal, Perpendicular(in));
            // Dividing by the cosine keeps the strip's width through a bend: a right angle has
            // cosine 0.707, so half width 1 becomes 1.414. From a 120 degree turn on, the cosine
            // is 0.5 or less and the length stays at twice the half width, instead of growing into
            // a long spike.
            const float length = cosine > 1.f / kMitreLimit ? half / cosine : half * kMitreLimit;
            offset = normal * length;
        }
        out.left.push_back(p + offset);
        out.right.push_back(p - offset);
        out.source.push_back(kept[k]);
    }
    return true;
}

std::vector<float> DistanceFractions(std::span<const Vec2> points) {
    std::vector<float> fractions(points.size(), 0.f);
    float total = 0.f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += Vec2::Distance(points[i - 1], points[i]);
        fractions[i] = total;
    }
    // With no points, one point or all points in one place there is no length to divide by, so
    // every fraction is 0.
    if (total <= 0.f) {
        std::fill(fractions.begin(), fractions.end(), 0.f);
        return fractions;
    }
    // Points 3 and then 1 apart have running totals 0, 3, 4 and end as 0, 0.75, 1.
    for (float& f : fractions) f /= total;
    return fractions;
}

}  // namespace engine
