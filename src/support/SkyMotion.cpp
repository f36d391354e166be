/*
 * Computes position and opacity from the total elapsed time, not from the previous frame's values,
 * so rounding does not build up in the position. Start applies time 0, and each Update adds the
 * frame time and applies again.
 */
#include "support/SkyMotion.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/graphics/SpriteRenderer.h"

namespace zb {

namespace {
// A twinkling picture never fades out completely.
constexpr float kDimmest = 0.25f;
}  // namespace

float SkyMotion::XAt(float seconds) const {
    const float x = startX + drift * seconds;
    const float span = wrapRight - wrapLeft;
    if (span <= 0.f || (x >= wrapLeft && x <= wrapRight)) return x;
    // With edges -10 and 10, x = 11 gives 1 and lands at -9. For x = -11 fmod gives -1, so the
    // span is added: 19, landing at 9.
    const float into = std::fmod(x - wrapLeft, span);
    return wrapLeft + (into < 0.f ? into + span : into);
}

float SkyMotion::AlphaAt(float seconds) const {
    if (twinklePeriod <= 0.f) return 1.f;
    const float turn = seconds / twinklePeriod + twinklePhase;
    // Whole turns give 1, fully opaque; half turns give 0, the dimmest.
    const float wave = 0.5f + 0.5f * std::cos(2.f * std::numbers::pi_v<float> * turn);
    return kDimmest + (1.f - kDimmest) * wave;
}

void SkyMotion::Start() { Apply(); }

void SkyMotion::Update() {
    elapsed_ += runtime().time().deltaTime;
    Apply();
}

void SkyMotion::Apply() {
    if (drift != 0.f) {
        engine::Transform& t = gameObject().transform();
        const engine::Vec3 at = t.position();
        t.SetPosition(engine::Vec3{XAt(elapsed_), at.y, at.z});
    }
    if (twinklePeriod > 0.f) {
        if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetAlpha(AlphaAt(elapsed_));
    }
}

}  // namespace zb
