/*
 * Draws the chosen part of a texture over the element's screen corners, or nothing without a
 * picture.
 */
#include "engine/ui/RawImage.h"

#include "engine/graphics/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

void RawImage::Paint(UiPainter& painter) {
    if (!texture_ || texture_->Empty()) return;
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    // Fractions become pixels: x 0.5 of a 640-wide picture is 320.
    const Rect source{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    painter.ImageQuad(texture_, source, rectTransform().placement().screen, drawnColor());
}

}  // namespace engine::ui
