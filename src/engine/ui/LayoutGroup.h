#pragma once
// Base of the components that place their children (grid, vertical list).
// While enabled, the layout pass calls Arrange before it places the children;
// once disabled, the children keep the places they were given.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // Sets the anchors, size and position of the children of `self`, an
    // element of size `selfSize`.
    virtual void Arrange(RectTransform& self, Vec2 selfSize) = 0;

protected:
    // Children that take part: active, with a RectTransform, not ignoring layout.
    static std::vector<RectTransform*> LaidOutChildren(const GameObject& parent);
    // Places `child` with its cell's top-left corner at `topLeft` (from the
    // parent's top-left corner, y downwards) and the given size.
    static void PlaceInCell(RectTransform& child, Vec2 topLeft, Vec2 size);
};

}  // namespace engine::ui
