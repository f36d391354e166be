/*
 * Fixes at press time which components take the events that follow, then sends moves and the
 * release to those same components wherever the pointer goes. Down fills the four targets, Move
 * turns the press into a drag once it has gone far enough, and Up delivers the ending and clears
 * the state. Targets are looked up again before a handler is called, since an earlier handler may
 * have disabled or destroyed them.
 */
#include "engine/ui/UiPointerRouter.h"

#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// The handler behind a stored target, if it is still alive and enabled.
template <typename H> H* Live(const Ref<Component>& target) {
    Component* c = target.Get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

GameObject* HitObject(const UiSystem& ui, Vec2 screen) {
    Graphic* g = ui.Raycast(screen);
    return g ? &g->gameObject() : nullptr;
}
}  // namespace

GameObject* UiPointerRouter::pressedObject() const {
    // A press that found only an up or a drag handler reports no object.
    if (Component* c = downTarget_.Get()) return &c->gameObject();
    if (Component* c = clickTarget_.Get()) return &c->gameObject();
    return nullptr;
}

PointerEvent UiPointerRouter::Event(UiSystem& ui, Vec2 screen, Vec2 delta) const {
    PointerEvent e;
    e.position = screen;
    e.worldPosition = ui.camera().ScreenToWorld(screen);
    e.delta = delta;
    e.pressPosition = pressPosition_;
    e.dragging = dragging_;
    return e;
}

void UiPointerRouter::Down(UiSystem& ui, Vec2 screen) {
    held_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = screen;
    GameObject* hit = HitObject(ui, screen);

    // A press anywhere but on the focused field takes the keyboard away from it.
    if (InputField* focused = ui.focusedField()) {
        // Done before the down handler runs, so a focus that handler takes is kept.
        if (!hit || !(hit == &focused->gameObject() || hit->IsChildOf(focused->gameObject()))) ui.Focus(nullptr);
    }

    // Each search climbs on its own, so a button inside a scroll view can hold the click while the
    // scroll view holds the drag.
    downTarget_.Reset(FindHandler<PointerDownHandler>(hit));
    upTarget_.Reset(FindHandler<PointerUpHandler>(hit));
    clickTarget_.Reset(FindHandler<ClickHandler>(hit));
    dragTarget_.Reset(FindHandler<DragHandler>(hit));
    if (auto* h = Live<PointerDownHandler>(downTarget_)) h->OnUiPointerDown(Event(ui, screen, {}));
}

void UiPointerRouter::Move(UiSystem& ui, Vec2 screen) {
    if (!held_) return;
    const Vec2 delta = screen - lastPosition_;
    lastPosition_ = screen;
    // Measured from the press, not the last position: with a threshold of 10, a press at (100,100)
    // moved to (106,100) and then (108,106) starts dragging on the second move, whose delta is
    // only (2,6).
    if (!dragging_ && dragTarget_ && Vec2::Distance(screen, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        Component* drag = dragTarget_.Get();
        // Another element took the drag: the pressed one lets go, unclicked.
        if (Component* click = clickTarget_.Get(); click && &click->gameObject() != &drag->gameObject()) {
            clickTarget_.Reset();
        }
        if (Component* up = upTarget_.Get(); up && &up->gameObject() != &drag->gameObject()) {
            if (auto* h = Live<PointerUpHandler>(upTarget_)) h->OnUiPointerUp(Event(ui, screen, delta));
            upTarget_.Reset();
        }
        if (auto* h = Live<DragHandler>(dragTarget_)) h->OnUiBeginDrag(Event(ui, screen, delta));
    }
    if (dragging_) {
        if (auto* h = Live<DragHandler>(dragTarget_)) h->OnUiDrag(Event(ui, screen, delta));
    }
}

void UiPointerRouter::Up(UiSystem& ui, Vec2 screen) {
    if (!held_) return;
    const Vec2 delta = screen - lastPosition_;
    lastPosition_ = screen;
    // Built before the flags are cleared, so the up, click and end-drag handlers still see whether
    // this was a drag.
    const PointerEvent e = Event(ui, screen, delta);
    held_ = false;
    if (auto* h = Live<PointerUpHandler>(upTarget_)) h->OnUiPointerUp(e);
    if (Component* click = clickTarget_.Get()) {
        // Compares components, not objects: a release over a button's label still climbs to the
        // button's handler and clicks.
        if (FindHandler<ClickHandler>(HitObject(ui, screen)) == click) {
            if (auto* h = Live<ClickHandler>(clickTarget_)) h->OnUiClick(e);
        }
    }
    if (dragging_) {
        if (auto* h = Live<DragHandler>(dragTarget_)) h->OnUiEndDrag(e);
    }
    dragging_ = false;
    downTarget_.Reset();
    upTarget_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
}

}  // namespace engine::ui
