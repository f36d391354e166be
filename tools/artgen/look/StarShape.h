#pragma once

#include "Shape.h"

namespace artgen {

// The chubby five-pointed star of the success panel, guides and icons.
inline Shape rewardStar(Vec2 centre, float radius) {
    return shapes::roundStar(centre, radius, radius * 0.5f, 5, radius * 0.14f);
}

}  // namespace artgen
