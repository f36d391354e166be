/*
 * Keeps a button's held and interactable flags and derives its look from them. Pointer events and
 * state changes set the flags, then call UpdateLook, which picks the look and tints the target
 * graphic. Clicks take a separate path to the listeners and ignore the held flag.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so enabling the button again does not bring the pressed look
    // back.
    if (!interactable) held_ = false;
    UpdateLook();
}

void Button::OnUiPointerDown(const PointerEvent&) {
    held_ = interactable_;
    UpdateLook();
}

void Button::OnUiPointerUp(const PointerEvent&) {
    held_ = false;
    UpdateLook();
}

void Button::OnUiClick(const PointerEvent&) {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

// Checked every frame because the pointer can slide off or back on while held without changing any
// flag here.
void Button::LateUpdate() { UpdateLook(); }

void Button::OnDisable() {
    held_ = false;
    UpdateLook();
}

void Button::UpdateLook() {
    if (!interactable_) {
        look_ = Look::Disabled;
    } else if (held_ && isActiveAndEnabled()) {
        // Pressed only while the finger stays over the button.
        const RectTransform* rt = RectTransform::Of(gameObject());
        const bool over = rt && rt->ContainsScreenPoint(runtime().input().PointerPosition());
        look_ = over ? Look::Pressed : Look::Normal;
    } else {
        look_ = Look::Normal;
    }
    if (Graphic* g = targetGraphic()) {
        g->SetTint(look_ == Look::Disabled ? colors.disabled : look_ == Look::Pressed ? colors.pressed : colors.normal);
    }
}

}  // namespace engine::ui
