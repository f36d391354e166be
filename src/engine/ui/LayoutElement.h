#pragma once
// Marks an element for layout groups: it may ask for a height or width of its
// own, or be left out of the layout altogether. Code also finds elements by it
// (the slots of a panel are the descendants that carry one).

#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;   // negative: the element's own width
    float preferredHeight = -1.f;  // negative: the element's own height
};

}  // namespace engine::ui
