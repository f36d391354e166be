#pragma once
// An image element: a sprite (or, without one, a plain rectangle) in a
// colour, stretched over the element's rectangle.

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    void Paint(UiPainter& painter) override;
};

}  // namespace engine::ui
