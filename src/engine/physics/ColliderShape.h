#pragma once
// One convex piece of a collider's shape, in its object's local units (the
// collider's offset already applied). A collider's area is the union of its
// pieces; the physics world scales, rotates and places them.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    Vec2 center{};             // circle centre
    float radius = 0.f;        // circle radius, before scaling
    std::vector<Vec2> points;  // convex polygon, counter-clockwise, 3..8 points

    static ColliderShape Circle(Vec2 center, float radius) { return {Kind::Circle, center, radius, {}}; }
    static ColliderShape Polygon(std::vector<Vec2> points) { return {Kind::Polygon, {}, 0.f, std::move(points)}; }
};

}  // namespace engine
