#pragma once
// Where content sits inside a rectangle: texts in their box, children in a
// layout group.

#include "engine/core/Math.h"

namespace engine::ui {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The alignment as a fraction of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr Vec2 AlignmentFraction(Alignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine::ui
