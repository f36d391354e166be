#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle that
// grows from the left (its right anchor sits at the normalized value) and an
// optional handle. While interactable, pressing or dragging on it sets the
// value from the pointer's position; a display-only slider (not
// interactable) only shows what code sets.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class Image;
class RectTransform;

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    Signal<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); listeners are
    // told when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    void SetFillRect(RectTransform* fill);
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetHandleRect(RectTransform* handle);
    // The image on the fill rectangle, or nullptr.
    Image* fillImage() const;

    void OnUiPointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void OnUiBeginDrag(const PointerEvent& e) override { FollowPointer(e); }
    void OnUiDrag(const PointerEvent& e) override { FollowPointer(e); }
    void OnUiEndDrag(const PointerEvent&) override {}

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEvent& e);

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine::ui
