#pragma once
// A raw image element: a picture given directly as an RGBA image (a video
// frame, a picture made at run time) with a colour tint, stretched over the
// element's rectangle. `uvRect` picks the part shown, in fractions of the
// picture (x from the left, y from the bottom); changes written into the
// image show from the next drawn frame.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Image;
}

namespace engine::ui {

class RawImage : public Graphic {
public:
    const std::shared_ptr<engine::Image>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<engine::Image> texture) { texture_ = std::move(texture); }
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    void Paint(UiPainter& painter) override;

private:
    std::shared_ptr<engine::Image> texture_;
};

}  // namespace engine::ui
