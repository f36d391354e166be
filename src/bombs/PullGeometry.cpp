#include "bombs/PullGeometry.h"

namespace zb {

PullStep PullTarget(engine::Vec2 finger, engine::Vec2 hook, float maxDragDistance) {
    if (finger.y > hook.y + kPullCancelHeight) return {.cancelled = true};
    if (finger.y > hook.y) {
        // The side limit is measured from the hook, so it holds wherever the
        // launcher stands, not only at the world origin.
        const float x = engine::math::Clamp(finger.x, hook.x - maxDragDistance, hook.x + maxDragDistance);
        return {.target = {x, hook.y}};
    }
    const engine::Vec2 pull = finger - hook;
    if (pull.Length() > maxDragDistance) return {.target = hook + pull.Normalized() * maxDragDistance};
    return {.target = finger};
}

}  // namespace zb
