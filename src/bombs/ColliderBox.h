#pragma once
// The world box of a collider as the ground measures it (the centre of a
// blast or of a bomb, and its width).
//
// A circle's box is taken as its centre and exactly twice its world radius,
// so the width does not pick up rounding from where the circle stands: a
// blast 0.5 units across is 12.5 pixels at any position, which rounds to 12.
// Other shapes use their bounds.

#include "engine/physics/Bounds2D.h"

namespace engine {
class Collider;
}

namespace zb {

engine::Bounds2D MeasuredBox(const engine::Collider& collider);

}  // namespace zb
