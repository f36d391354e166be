/*
 * Builds fills as closures that own their gradient; the geometry reduces a point to a position t,
 * and the gradient turns t into a colour.
 */
#include "Paint.h"

namespace artgen {

Color Gradient::at(float t) const {
    if (stops_.empty()) return {};
    if (t <= stops_.front().at) return stops_.front().color;
    // Finds the first stop at or past t, so stops must be in rising order; with stops at 0.2 and
    // 0.6, t = 0.3 mixes in 0.25 of the later colour.
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].at) {
            const ColorStop& a = stops_[i - 1];
            const ColorStop& b = stops_[i];
            const float span = b.at - a.at;
            return mix(a.color, b.color, span > 0.0f ? (t - a.at) / span : 1.0f);
        }
    }
    return stops_.back().color;
}

Paint solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint linear(Vec2 from, Vec2 to, Gradient gradient) {
    const Vec2 axis = to - from;
    const float len2 = dot(axis, axis);
    return [from, axis, len2, g = std::move(gradient)](Vec2 p) {
        // Projects p onto the axis; coinciding ends give the first colour instead of a division by
        // zero.
        return g.at(len2 > 0.0f ? clamp01(dot(p - from, axis) / len2) : 0.0f);
    };
}

Paint vertical(float top, float bottom, Gradient gradient) {
    return linear({0.0f, top}, {0.0f, bottom}, std::move(gradient));
}

Paint radial(Vec2 centre, float radius, Gradient gradient) {
    return [centre, radius, g = std::move(gradient)](Vec2 p) {
        return g.at(radius > 0.0f ? clamp01(length(p - centre) / radius) : 0.0f);
    };
}

}  // namespace artgen
