#pragma once

#include <functional>
#include <vector>

#include "Geometry.h"

namespace artgen {

// A filled region described by its signed distance: negative inside,
// positive outside, in pixels. Distances only need to be exact near the
// boundary (they drive anti-aliasing and outlines), so cheap approximations
// are used where exact ones are costly. The bounds enclose every point with
// a distance below zero.
class Shape {
public:
    using Field = std::function<float(Vec2)>;

    Shape() = default;
    Shape(Field field, Box bounds) : field_(std::move(field)), bounds_(bounds) {}

    float distance(Vec2 p) const { return field_ ? field_(p) : 1e9f; }
    const Box& bounds() const { return bounds_; }
    bool empty() const { return !field_ || bounds_.empty(); }

    // The region grown by `by` pixels (shrunk when negative).
    Shape grown(float by) const;
    Shape translated(Vec2 by) const;
    // Rotated about `pivot` by `radians` (clockwise on screen, y down).
    Shape rotatedAbout(Vec2 pivot, float radians) const;
    // Scaled about `pivot`.
    Shape scaledAbout(Vec2 pivot, float factor) const;

    friend Shape operator|(const Shape& a, const Shape& b);  // union
    friend Shape operator&(const Shape& a, const Shape& b);  // intersection
    friend Shape operator-(const Shape& a, const Shape& b);  // a without b

private:
    Field field_;
    Box bounds_;
};

// A union with rounded joins of width `k` pixels, for blobby forms.
Shape smoothUnion(const Shape& a, const Shape& b, float k);

namespace shapes {
Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, float radiusX, float radiusY);
Shape rect(Box box, float cornerRadius = 0.0f);
// A closed polygon (even-odd rule); at least three points.
Shape polygon(std::vector<Vec2> points);
// A thick line with round caps.
Shape line(Vec2 from, Vec2 to, float thickness);
// A thick line following the points, round caps and joins.
Shape polyline(const std::vector<Vec2>& points, float thickness);
// A stretch of a ring of the given radius and thickness, from angle `from` to
// `to` (radians, clockwise on screen from +x), with round caps.
Shape arc(Vec2 centre, float radius, float thickness, float from, float to);
// A star with `points` tips; rotation 0 puts one tip straight up.
Shape star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation = 0.0f);
// A star whose tips are rounded with radius `rounding`.
Shape roundStar(Vec2 centre, float outerRadius, float innerRadius, int points, float rounding);
}  // namespace shapes

}  // namespace artgen
