#pragma once
// A pressable control. A click (press and release on it) calls the click
// listeners, in the order they were added, only while it is interactable and
// enabled. Its look follows its state: the target graphic (the Graphic on
// the same object unless set) is tinted with the pressed colour while the
// pointer holds it down over it, and with the disabled colour while it is
// not interactable.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Signal.h"

#include "engine/core/Component.h"

namespace engine::ui {

struct ButtonColors {
    Color normal = Color::White();
    Color pressed{0.75f, 0.75f, 0.75f, 1.f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
};

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public ClickHandler {
public:
    enum class Look { Normal, Pressed, Disabled };

    Signal<> onClick;
    ButtonColors colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The graphic the state tint goes to; empty: the one on this object.
    void SetTargetGraphic(Graphic* graphic) { target_.Reset(graphic); }
    Graphic* targetGraphic() const;
    Look look() const { return look_; }

    void OnUiPointerDown(const PointerEvent& event) override;
    void OnUiPointerUp(const PointerEvent& event) override;
    void OnUiClick(const PointerEvent& event) override;
    void LateUpdate() override;
    void OnEnable() override { UpdateLook(); }
    void OnDisable() override;

private:
    void UpdateLook();

    bool interactable_ = true;
    bool held_ = false;
    Look look_ = Look::Normal;
    Ref<Graphic> target_;
};

}  // namespace engine::ui
