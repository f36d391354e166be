/*
 * Enabling the object plays its frames once, ending in self-deactivation.
 */
#include "level/ScoreBombBurst.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace zb {

void ScoreBombBurst::OnEnable() { StartSequence(Play()); }

engine::Sequence ScoreBombBurst::Play() {
    auto* image = GetComponent<engine::ui::Image>();
    for (const auto& frame : frames) {
        // Without an image the waits still run, so hiding keeps its timing.
        if (image) image->SetSprite(frame);
        co_await engine::Wait::RealSeconds(frameTime);
    }
    gameObject().SetActive(false);
}

}  // namespace zb
