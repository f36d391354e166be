/*
 * Steps a transform property once per physics step, with the progress kept in the caller's
 * variable.
 */
#include "support/TweenLeg.h"

#include <limits>

#include "engine/core/Time.h"

namespace zb {

float TweenStep(float speed, float distance) {
    // Avoids dividing by zero: 0 / 0 would be NaN, which never exceeds 1, so the leg would not
    // end.
    if (distance == 0.f) return std::numeric_limits<float>::infinity();
    return speed / distance * engine::Time::kFixedDeltaTime;
}

void WriteTweenedProperty(engine::GameObject& target, TweenedProperty property, engine::Vec3 value) {
    engine::Transform& transform = target.transform();
    switch (property) {
        case TweenedProperty::LocalPosition: transform.SetLocalPosition({value.x, value.y, 0.f}); break;
        case TweenedProperty::LocalScale: transform.SetLocalScale({value.x, value.y, 0.f}); break;
        case TweenedProperty::LocalEulerAngles: transform.SetLocalEulerAngles(value); break;
    }
}

engine::Sequence TweenLeg(engine::Ref<engine::GameObject> target, TweenedProperty property, engine::Vec3 from,
                          engine::Vec3 to, float step, float* t) {
    // Progress of exactly 1 still runs another pass: a step of 0.5 writes at 0.5, 1 and 1.5, the
    // last two both at the end value.
    while (!(*t > 1.f)) {
        engine::GameObject* object = target.Get();
        if (!object) co_return;
        *t += step;
        WriteTweenedProperty(*object, property, engine::Vec3::Lerp(from, to, engine::math::Clamp01(*t)));
        co_await engine::Wait::FixedStep();
    }
}

}  // namespace zb
