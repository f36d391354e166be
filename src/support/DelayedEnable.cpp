/*
 * Runs a real-time wait on each enable, then makes the button interactable.
 */
#include "support/DelayedEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace zb {

void DelayedEnable::OnEnable() { StartSequence(EnableObject()); }

engine::Sequence DelayedEnable::EnableObject() {
    co_await engine::Wait::RealSeconds(delay);
    // Looked up after the wait, so the button present at that moment counts.
    if (auto* button = GetComponent<engine::ui::Button>()) {
        button->SetInteractable(true);
    } else {
        engine::Log::Warning("DelayedEnable: '" + gameObject().name() + "' has no button to enable");
    }
}

}  // namespace zb
