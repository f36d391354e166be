#pragma once
// Splits an area bounded by closed paths into convex polygons.
//
// Each path is a closed list of points (the last joins the first). Outer
// boundaries run counter-clockwise and holes clockwise; a clockwise path
// that lies inside no outer boundary is taken as an outer boundary wound the
// other way. Holes are joined to the boundary around them by bridges, the
// result is cut into triangles by ear clipping, and neighbouring triangles
// are merged while the union stays convex and within `maxVertices` corners.
//
// The pieces cover the area (holes excluded) without overlapping; each is
// counter-clockwise, with 3..maxVertices points and no collinear corners.
// Degenerate input (repeated points, slivers, paths of fewer than three
// distinct points) is cleaned or dropped, never fatal.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

std::vector<std::vector<Vec2>> DecomposeIntoConvex(const std::vector<std::vector<Vec2>>& paths, int maxVertices = 8);

// Twice the signed area of a closed path: positive when counter-clockwise.
float SignedDoubleArea(const std::vector<Vec2>& path);

}  // namespace engine
