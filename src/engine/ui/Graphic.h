#pragma once
// Base of the elements that draw something: a colour, whether it catches the
// pointer, and the state tint a control (a button) lays over it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class RectTransform;
class UiPainter;

class Graphic : public Component {
public:
    void Awake() override;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Whether the element catches the pointer (transparent ones too).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool catches) { raycastTarget_ = catches; }
    // Multiplies the colour; set by the control whose look this is.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawnColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

    RectTransform& rectTransform();

    // Draws the element where the last layout pass placed it.
    virtual void Paint(UiPainter& painter) { (void)painter; }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    Ref<RectTransform> rect_;  // on the same object
};

}  // namespace engine::ui
