/*
 * Splits the closed paths into convex pieces once, when they are set, and appends copies of those
 * pieces, shifted by the offset, whenever the shapes are asked for.
 */
#include "engine/physics/PolygonCollider.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

PolygonCollider::PolygonCollider(std::vector<Path> paths) { SetPaths(std::move(paths)); }

void PolygonCollider::SetPaths(std::vector<Path> paths) {
    paths_ = std::move(paths);
    // Box2D polygons hold a limited number of vertices, so the pieces are cut to that limit here.
    pieces_ = DecomposeIntoConvex(paths_, b2_maxPolygonVertices);
    if (pieces_.empty() && !paths_.empty()) {
        Log::Warning("polygon collider: its " + std::to_string(paths_.size()) +
                     " path(s) enclose no area; it touches nothing");
    }
    ShapeChanged();
}

void PolygonCollider::AppendLocalShapes(std::vector<ColliderShape>& out) const {
    const Vec2 o = offset();
    out.reserve(out.size() + pieces_.size());
    for (const auto& piece : pieces_) {
        std::vector<Vec2> points;
        points.reserve(piece.size());
        // The offset goes into the copy only, so changing it needs no new decomposition.
        for (const Vec2& p : piece) points.push_back(p + o);
        out.push_back(ColliderShape::Polygon(std::move(points)));
    }
}

}  // namespace engine
