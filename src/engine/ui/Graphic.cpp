/*
 * Ensures a graphic has a RectTransform on its object, adding one if needed; Awake does this early
 * and later calls reuse it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() {
    if (!rect_) {
        RectTransform* found = RectTransform::Of(gameObject());
        rect_.Reset(found ? found : &gameObject().AddComponent<RectTransform>());
    }
    return *rect_;
}

}  // namespace engine::ui
