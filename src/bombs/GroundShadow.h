#pragma once
// The ground's drop shadow as a picture of its own: the ground's shape in
// the shadow's colour, lying a few pixels off under the ground, and left
// clear wherever the ground itself covers it. What shows is the same as the
// ground picture drawn again in the shadow's colour beneath the ground, but
// the picture is clear almost everywhere, which makes it cheap to draw, and
// its colour is baked in, so it is drawn untinted.
//
// It follows the ground: after the ground picture changes inside a
// rectangle, only the shadow pixels that rectangle can affect are painted
// again.

#include <memory>

#include "engine/core/Math.h"
#include "engine/graphics/Image.h"

namespace zb {

class GroundShadow {
public:
    // `offset`: where the shadow lies relative to the ground, in ground
    // pixels (x to the right, y upwards); `colour`: the shadow's colour and
    // opacity.
    GroundShadow(engine::Color colour, engine::Vec2 offset);

    // Paints the whole shadow of `ground` (a picture of its size).
    void Follow(const engine::Image& ground);
    // Paints again what a change of `ground` inside `changed` can affect.
    void Follow(const engine::Image& ground, const engine::PixelRect& changed);

    const std::shared_ptr<engine::Image>& picture() const { return picture_; }

private:
    void Paint(const engine::Image& ground, int x0, int y0, int x1, int y1);

    engine::Color32 colour_;
    int left_ = 0, right_ = 0;   // ground columns x + left_ .. x + right_ lie over shadow column x
    int below_ = 0, above_ = 0;  // and ground rows y + below_ .. y + above_ over shadow row y
    std::shared_ptr<engine::Image> picture_ = std::make_shared<engine::Image>();
};

}  // namespace zb
