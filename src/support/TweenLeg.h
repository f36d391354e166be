#pragma once
// The common stepping of the tween effects: one leg moves a transform
// property from one value to another in even steps, one step per physics
// step, so legs stand still while the game's time scale is 0.
//
// A leg of speed s over the distance |A - B| advances its parameter by
// step = s / |A - B| x the physics step length. Until the parameter passes 1
// it is advanced, lerp(A, B, parameter clamped to [0, 1]) is written and the
// leg waits one physics step; the last write therefore lands exactly on B.
// Equal ends make the step infinite: the leg writes B once and is over after
// one physics step.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace zb {

enum class TweenedProperty {
    LocalPosition,     // written as (x, y, 0)
    LocalScale,        // written as (x, y, 0)
    LocalEulerAngles,  // all three angles, each interpolated on its own
};

// The parameter increment per physics step for a leg of `speed` units per
// second over `distance` units.
float TweenStep(float speed, float distance);

void WriteTweenedProperty(engine::GameObject& target, TweenedProperty property, engine::Vec3 value);

// Runs one leg on `target` (ending early if the object is destroyed). `t`
// is the caller's progress variable, set to 0 by the caller beforehand and
// left where the leg ended; it must outlive the leg.
engine::Sequence TweenLeg(engine::Ref<engine::GameObject> target, TweenedProperty property, engine::Vec3 from,
                          engine::Vec3 to, float step, float* t);

}  // namespace zb
