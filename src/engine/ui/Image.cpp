#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

void Image::Paint(UiPainter& painter) { painter.FillQuad(rectTransform().placement().screen, drawnColor()); }

}  // namespace engine::ui
