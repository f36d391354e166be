/*
 * Small vector, angle and box helpers for drawing in pixel space. floorWithin and ceilWithin turn
 * float bounds into integer loop limits that stay inside a canvas. Box carries emptiness as an
 * ordinary value, so bounds can be grown, moved and merged without the caller testing for it
 * first.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

// A point or direction in canvas pixels: x to the right, y downwards, the
// centre of pixel (i, j) at (i + 0.5, j + 0.5).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
// With y pointing down, a positive angle turns clockwise on screen: (1, 0) turned by 90 degrees
// becomes (0, 1), which points down.
inline Vec2 rotated(Vec2 a, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

constexpr float kPi = 3.14159265358979f;
constexpr float degrees(float d) { return d * kPi / 180.0f; }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// e0 and e1 must differ, since their difference is the divisor.
inline float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// floor(v) held within [lo, hi]; safe for any float, however large.
inline int floorWithin(float v, int lo, int hi) {
    // The negated test also sends NaN to lo, because NaN fails the comparison. Both limits are
    // checked before the cast, as converting a float outside int's range is undefined.
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return std::clamp(static_cast<int>(std::floor(v)), lo, hi);
}
// ceil(v) held within [lo, hi].
inline int ceilWithin(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return std::clamp(static_cast<int>(std::ceil(v)), lo, hi);
}

// Axis-aligned box in pixels; an empty box has x0 > x1.
struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = -1.0f;
    float y1 = -1.0f;

    static Box around(Vec2 centre, float halfWidth, float halfHeight) {
        return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    }
    bool empty() const { return x0 > x1 || y0 > y1; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    Vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    // An empty box is returned unchanged: growing the default one by 1 would give (-1, -1, 0, 0),
    // which no longer counts as empty.
    Box expanded(float by) const { return empty() ? *this : Box{x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box shifted(Vec2 d) const { return empty() ? *this : Box{x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    Box united(const Box& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Boxes that lie apart come out empty without a special case: x ranges 0..4 and 6..9 give x0 =
    // 6 and x1 = 4.
    Box intersected(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

}  // namespace artgen
