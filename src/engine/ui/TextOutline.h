#pragma once
// Draws the text on the same object with an outline: copies of it in the
// effect colour, shifted by the effect distance in four directions, under it.
// The outline's alpha is the effect colour's times the text's.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class TextOutline : public Component {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vec2 effectDistance{1.f, -1.f};
};

}  // namespace engine::ui
