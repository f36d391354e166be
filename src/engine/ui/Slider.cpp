/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * positions and values from code both end in Set, which limits the value, updates the anchors and
 * then notifies. Changing the range or the rounding sends the current value through Set again, so
 * that can notify listeners too.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
    min_ = min;
    // A maximum below the minimum is raised to it: (5, 2) becomes the range 5..5.
    max_ = max < min ? min : max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // NaN is unequal even to itself, so once stored it would count as a change on every call.
    if (std::isnan(value)) value = min_;
    float v = math::Clamp(value, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because the range may have changed: 5 sits at 0.5 in 0..10
    // but at 0.25 in 0..20.
    UpdateVisuals();
    // Value and anchors are already up to date here, so a listener reads the new state, and one
    // that sets the same value again ends the chain.
    if (changed && notify) onValueChanged.Invoke(value_);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetNormalizedValue(float normalized) { SetValue(math::Lerp(min_, max_, math::Clamp01(normalized))); }

void Slider::SetFillRect(RectTransform* fill) {
    fill_.Reset(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_.Reset(handle);
    UpdateVisuals();
}

Image* Slider::fillImage() const {
    RectTransform* fill = fill_.Get();
    return fill ? fill->gameObject().GetComponent<Image>() : nullptr;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fill_.Get()) fill->SetAnchors({0.f, 0.f}, {n, 1.f});
    if (RectTransform* handle = handle_.Get()) handle->SetAnchors({n, 0.f}, {n, 1.f});
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!interactable_) return;
    // The fill moves within its parent (the fill area); without one, within the slider.
    RectTransform* area = nullptr;
    // The fill itself cannot be the measure, because its width changes with the value.
    if (RectTransform* fill = fill_.Get(); fill && fill->gameObject().parent()) {
        area = RectTransform::Of(*fill->gameObject().parent());
    }
    if (!area) area = RectTransform::Of(gameObject());
    if (!area) return;
    const auto local = area->ScreenPointToLocal(e.position);
    const Rect r = area->rect();
    if (!local || r.width <= 0.f) return;
    // With the area starting at -50 and 200 wide, a pointer at local x 0 gives 0.25. Positions
    // outside the area are clamped to the ends.
    SetNormalizedValue((local->x - r.x) / r.width);
}

}  // namespace engine::ui
