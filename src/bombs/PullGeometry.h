#pragma once
// Where a held bomb goes for a given finger position: within a circle below
// the launcher's hook, sliding along the hook's height when the finger is a
// little above it, and letting go of the pull when the finger rises too far.

#include "engine/core/Math.h"

namespace zb {

// A finger more than this far above the hook cancels the pull.
inline constexpr float kPullCancelHeight = 1.f;

struct PullStep {
    bool cancelled = false;  // the finger rose too far: the bomb returns to the hook
    engine::Vec2 target{};   // where the bomb goes when not cancelled
};

// `finger` and `hook` are world points; `maxDragDistance` is the radius of the
// pull circle. Above the hook (by less than the cancel height) the bomb stays
// at the hook's height with its x kept within maxDragDistance of the hook's;
// at or below it the bomb follows the finger, held inside the circle.
PullStep PullTarget(engine::Vec2 finger, engine::Vec2 hook, float maxDragDistance);

}  // namespace zb
