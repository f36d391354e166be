#pragma once
// What an interface component implements to receive pointer events. The
// router sends each event to the nearest enabled component, on the element
// under the pointer or one of its parents, that implements the event's
// interface; no other component sees it.

#include "engine/input/PointerEvent.h"

namespace engine::ui {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnUiPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // Sent to the component that received the press, wherever the pointer is.
    virtual void OnUiPointerUp(const PointerEvent& event) = 0;
};

class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    // A press and release on the same element that did not turn into a drag
    // of another element.
    virtual void OnUiClick(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // The press has moved past the drag threshold.
    virtual void OnUiBeginDrag(const PointerEvent& event) = 0;
    // Every pointer movement from then on, the first one included.
    virtual void OnUiDrag(const PointerEvent& event) = 0;
    virtual void OnUiEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine::ui
