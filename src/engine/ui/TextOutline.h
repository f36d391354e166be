#pragma once
// Draws the text on the same object with an outline: a stroke around its
// letters in the effect colour, under them, as thick as the larger part of
// the effect distance (in the text's units; at least one device pixel). The
// outline's alpha is the effect colour's times the text's.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class TextOutline : public Component {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vec2 effectDistance{1.f, -1.f};
};

}  // namespace engine::ui
