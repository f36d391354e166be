#pragma once
// Clips the drawing and the pointer hits of an element's descendants to the
// element's rectangle on screen (a scroll view's viewport).

#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
