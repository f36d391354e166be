#pragma once
// A collider bounded by one or more closed paths: concave outlines, several
// islands and holes. Each path is a list of points in the object's local
// units, the last joined back to the first; outer boundaries run
// counter-clockwise and holes clockwise (as a sprite's outline gives them).
// The area is split into convex pieces that fill it, so an overlap anywhere
// inside counts, not only across the boundary.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Collider {
public:
    using Path = std::vector<Vec2>;

    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<Path> paths);

    const std::vector<Path>& paths() const { return paths_; }
    void SetPaths(std::vector<Path> paths);
    // The convex pieces of the area, in local units, offset not applied.
    const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

protected:
    void AppendLocalShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Path> paths_;
    std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace engine
