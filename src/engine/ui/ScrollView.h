#pragma once
// A view onto a content rectangle larger than itself, moved by dragging.
//
// The content (a child of the viewport) follows the pointer while dragged;
// released, it glides on (inertia, slowing by `decelerationRate` per second)
// and, with elastic movement, springs back when pulled past its edges.
// Movement runs on unscaled time, so it goes on while the game is paused.
// Every frame in which the content has moved, the value-changed listeners get
// the normalized position: x 0 left .. 1 right, y 0 bottom .. 1 top.
// The viewport (this element unless set) clips what the content draws.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public DragHandler {
public:
    Signal<Vec2> onValueChanged;

    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds a spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second

    void SetContent(RectTransform* content) { content_.Reset(content); }
    RectTransform* content() const { return content_.Get(); }
    void SetViewport(RectTransform* viewport);
    RectTransform* viewport() const;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 velocity() const { return velocity_; }
    // Ends any gliding or springing at once.
    void StopMovement() { velocity_ = {}; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnUiBeginDrag(const PointerEvent& e) override;
    void OnUiDrag(const PointerEvent& e) override;
    void OnUiEndDrag(const PointerEvent& e) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content would be outside its allowed range after moving by `delta`.
    Vec2 OutOfBounds(Vec2 delta) const;
    void MoveContentTo(Vec2 anchored);
    void EnsureMask();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousContent_{};
    Bounds previousBounds_{};
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
