/*
 * Draws either a plain quad over the element's screen corners or the sprite over its local
 * rectangle, mapped to the screen by the RectTransform.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/graphics/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

void Image::Paint(UiPainter& painter) {
    RectTransform& rt = rectTransform();
    if (!sprite_) {
        painter.FillQuad(rt.placement().screen, drawnColor());
        return;
    }
    Rect area = rt.rect();
    const Rect src = sprite_->rect();
    // A zero size on either side would break the divisions below; the area is then used as it is.
    if (preserveAspect && src.width > 0.f && src.height > 0.f && area.width > 0.f && area.height > 0.f) {
        // The largest rectangle of the sprite's shape, centred on the pivot's side as the area is.
        const float scale = std::min(area.width / src.width, area.height / src.height);
        const Vec2 size{src.width * scale, src.height * scale};
        const Vec2 pivot = rt.pivot();
        // The pivot shares out the spare room: a square sprite in a 200 x 100 area becomes 100 x
        // 100, and pivot 0.5 moves x from -100 to -50.
        area = {area.x + (area.width - size.x) * pivot.x, area.y + (area.height - size.y) * pivot.y, size.x, size.y};
    }
    painter.SpriteQuad(*sprite_, rt.LocalRectToScreen(area), drawnColor());
}

}  // namespace engine::ui
