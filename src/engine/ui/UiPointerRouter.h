#pragma once
// Sends pointer events to interface elements.
//
// A press goes to the topmost element under the pointer that catches input
// (see UiSystem::Raycast); from there each event goes to the nearest enabled
// component, on that element or a parent, that handles it (PointerHandlers.h):
//   - pointer down on press;
//   - begin drag once the press has moved `dragThreshold` pixels, then drag
//     on every movement, end drag on release; a drag taken by another element
//     (a scroll view around a button) ends the press of the pressed one
//     (it gets its pointer up) and cancels its click;
//   - pointer up on release, to the component that got the press;
//   - click on release, when the release is over the element that was
//     pressed and no other element took the drag.
// A full-screen transparent PlayArea thus sees every press that lands on no
// element above it.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class UiSystem;

class UiPointerRouter {
public:
    static constexpr float kDefaultDragThreshold = 10.f;

    float dragThreshold = kDefaultDragThreshold;

    void Down(UiSystem& ui, Vec2 screen);
    void Move(UiSystem& ui, Vec2 screen);
    void Up(UiSystem& ui, Vec2 screen);

    bool pressed() const { return held_; }
    bool dragging() const { return dragging_; }
    // The object whose component received the press (nullptr when none).
    GameObject* pressedObject() const;

    // The nearest enabled component implementing H on `start` or a parent
    // that is an interface element.
    template <typename H> static Component* FindHandler(GameObject* start);

private:
    PointerEvent Event(UiSystem& ui, Vec2 screen, Vec2 delta) const;

    bool held_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_{};
    Vec2 lastPosition_{};
    Ref<Component> downTarget_;
    Ref<Component> upTarget_;
    Ref<Component> clickTarget_;
    Ref<Component> dragTarget_;
};

template <typename H> Component* UiPointerRouter::FindHandler(GameObject* start) {
    for (GameObject* o = start; o && RectTransform::Of(*o); o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace engine::ui
