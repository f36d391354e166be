#pragma once
// A transparent surface over its whole parent (the screen, on a canvas root)
// that catches the pointer wherever no other element lies over it, and
// reports every pointer event to its listeners.

#include "engine/input/PointerEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class PlayArea : public Graphic,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public ClickHandler,
                 public DragHandler {
public:
    Signal<const PointerEvent&> onPointerDown;
    Signal<const PointerEvent&> onPointerUp;
    Signal<const PointerEvent&> onClick;
    Signal<const PointerEvent&> onBeginDrag;
    Signal<const PointerEvent&> onDrag;
    Signal<const PointerEvent&> onEndDrag;

    void Awake() override;

    void OnUiPointerDown(const PointerEvent& e) override { onPointerDown.Invoke(e); }
    void OnUiPointerUp(const PointerEvent& e) override { onPointerUp.Invoke(e); }
    void OnUiClick(const PointerEvent& e) override { onClick.Invoke(e); }
    void OnUiBeginDrag(const PointerEvent& e) override { onBeginDrag.Invoke(e); }
    void OnUiDrag(const PointerEvent& e) override { onDrag.Invoke(e); }
    void OnUiEndDrag(const PointerEvent& e) override { onEndDrag.Invoke(e); }
};

}  // namespace engine::ui
