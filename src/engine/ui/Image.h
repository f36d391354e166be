#pragma once
// An image element: a sprite in a colour, stretched over the element's
// rectangle (or kept to the sprite's shape with `preserveAspect`). Without a
// sprite it is a plain rectangle of its colour.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    bool preserveAspect = false;

    void Paint(UiPainter& painter) override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine::ui
