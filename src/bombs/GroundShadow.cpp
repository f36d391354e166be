/*
 * Derives a shadow picture of the ground's size, tinting each pixel by the ground's alpha and
 * blanking those that opaque ground would hide. Both forms of updating end in the same painting
 * loop, which reads only the ground, so repainting a region gives the same result each time. The
 * partial form relies on the pixels outside its rectangle being up to date already.
 */
#include "bombs/GroundShadow.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

GroundShadow::GroundShadow(engine::Color colour, engine::Vec2 offset)
    : colour_{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)} {
    // Shadow pixel x shows at ground pixel x + offset, under it: both
    // neighbours when the offset falls between pixels.
    left_ = static_cast<int>(std::floor(offset.x));
    // An offset of 2.5 gives 2 and 3; a whole offset gives the same neighbour twice.
    right_ = static_cast<int>(std::ceil(offset.x));
    below_ = static_cast<int>(std::floor(offset.y));
    above_ = static_cast<int>(std::ceil(offset.y));
}

void GroundShadow::Follow(const engine::Image& ground) {
    if (picture_->Width() != ground.Width() || picture_->Height() != ground.Height()) {
        *picture_ = engine::Image(ground.Width(), ground.Height());
    }
    Paint(ground, 0, 0, ground.Width(), ground.Height());
}

void GroundShadow::Follow(const engine::Image& ground, const engine::PixelRect& changed) {
    if (picture_->Width() != ground.Width() || picture_->Height() != ground.Height()) {
        Follow(ground);
        return;
    }
    if (changed.Empty()) return;
    // The shadow pixels made of the changed pixels, and those the changed
    // pixels cover.
    const int x0 = std::min(changed.x, changed.x - right_), x1 = std::max(changed.x, changed.x - left_) + changed.width;
    // For a vertical offset of 2.5 and changed rows 10 to 13, y0 is 10 - 3 = 7 and y1 is 10 + 4 =
    // 14, exclusive.
    const int y0 = std::min(changed.y, changed.y - above_),
              y1 = std::max(changed.y, changed.y - below_) + changed.height;
    Paint(ground, std::max(0, x0), std::max(0, y0), std::min(ground.Width(), x1), std::min(ground.Height(), y1));
}

void GroundShadow::Paint(const engine::Image& ground, int x0, int y0, int x1, int y1) {
    const int w = ground.Width(), h = ground.Height();
    const std::span<const engine::Color32> pixels = ground.GetPixels();
    const auto alphaAt = [&](int x, int y) -> int {
        // Outside the picture counts as transparent, so shadow reaching past the border is kept.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)].a;
    };
    for (int y = y0; y < y1; ++y) {
        const std::span<engine::Color32> row = picture_->EditRow(y, x0, x1 - x0);
        for (int x = x0; x < x1; ++x) {
            const int a = alphaAt(x, y);
            // All four neighbours must be fully opaque, since partly transparent ground would let
            // the shadow show through.
            const bool covered = a > 0 && alphaAt(x + left_, y + below_) == 255 &&
                                 alphaAt(x + right_, y + below_) == 255 && alphaAt(x + left_, y + above_) == 255 &&
                                 alphaAt(x + right_, y + above_) == 255;
            engine::Color32 p = colour_;
            // Adding 127 rounds to nearest: alphas 128 and 128 give 16511 / 255 = 64.
            p.a = covered ? 0 : static_cast<std::uint8_t>((a * colour_.a + 127) / 255);
            if (p.a == 0) p = engine::Color32{0, 0, 0, 0};
            row[static_cast<std::size_t>(x - x0)] = p;
        }
    }
}

}  // namespace zb
