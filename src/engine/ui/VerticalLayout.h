#pragma once
// Stacks the children from the top down. Each keeps its own height (or its
// LayoutElement's preferred height); with `stretchWidth` each is as wide as
// the inner width, otherwise it keeps its width and is aligned by
// `childAlignment`.

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class VerticalLayout : public LayoutGroup {
public:
    float spacing = 0.f;
    bool stretchWidth = true;

    void Arrange(RectTransform& self, Vec2 selfSize) override;
};

}  // namespace engine::ui
