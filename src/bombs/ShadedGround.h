#pragma once
// The ground as it is drawn: the working image over its own drop shadow, in
// one picture. The shadow is the ground's shape in the shadow's colour,
// lying a whole number of pixels off (a fraction of a pixel of a soft
// shadow cannot be seen), so the picture is larger than the ground by that
// offset on the side the shadow falls.
//
// Drawn as one picture, the ground's opaque inside is a plain copy and only
// its edges and the shadow around them are blended once, where a shadow
// drawn beneath the ground would blend its whole rim a second time.
//
// It follows the ground: after the ground picture changes inside a
// rectangle, only the pixels that rectangle can affect are painted again.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"
#include "engine/graphics/Image.h"

namespace zb {

class ShadedGround {
public:
    // `offset`: where the shadow lies relative to the ground, in ground
    // pixels (x to the right, y upwards), rounded to whole pixels;
    // `colour`: the shadow's colour and opacity.
    ShadedGround(engine::Color colour, engine::Vec2 offset);

    // Paints the whole picture of `ground`.
    void Follow(const engine::Image& ground);
    // Paints again what a change of `ground` inside `changed` can affect.
    void Follow(const engine::Image& ground, const engine::PixelRect& changed);

    const std::shared_ptr<engine::Image>& picture() const { return picture_; }
    // Where the ground's pixel (0, 0) lies in the picture.
    PixelPoint groundOrigin() const { return {groundX_, groundY_}; }

private:
    void Paint(const engine::Image& ground, int x0, int y0, int x1, int y1);

    engine::Color32 colour_;
    int dx_ = 0, dy_ = 0;            // the shadow's offset from the ground
    int groundX_ = 0, groundY_ = 0;  // the ground's place in the picture
    std::shared_ptr<engine::Image> picture_ = std::make_shared<engine::Image>();
    // The shadow's pixel over clear ground, by the alpha of its caster.
    std::array<std::uint32_t, 256> shadowOf_{};
    // One row of the ground and the row that casts its shadow there, clear
    // beyond the ground, where the ground does not span the painted row.
    std::vector<std::uint32_t> rowTop_;
    std::vector<std::uint32_t> rowCast_;
};

}  // namespace zb
