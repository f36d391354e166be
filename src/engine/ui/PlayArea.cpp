/*
 * Makes the element fill its parent, invisible but still hit by the pointer.
 */
#include "engine/ui/PlayArea.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void PlayArea::Awake() {
    Graphic::Awake();
    rectTransform().Stretch();
    SetColor(Color::Clear());
    SetRaycastTarget(true);
}

}  // namespace engine::ui
