#pragma once

#include <cstdint>

#include "Shape.h"

namespace artgen::groundshapes {

// An arch in the box (x, y, width, height): two legs joined by a rounded
// vault, `thickness` pixels thick, open at the bottom.
Shape arch(float x, float y, float width, float height, float thickness);

// A floating island: a flat slab whose top edge is at `top`, centred on `x`,
// with a rocky underside that narrows to a point `height` pixels below the
// top. `seed` shapes the jagged underside.
Shape island(float x, float top, float width, float height, std::uint32_t seed);

}  // namespace artgen::groundshapes
