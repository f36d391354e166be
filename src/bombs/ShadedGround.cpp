/*
 * Paints the ground and its shadow into one picture, redoing as little as it can. The constructor
 * fixes the whole-pixel offset and the ground's place in the picture. Both Follow overloads settle
 * the picture's size and the area to redo, then leave the blending to Paint. The partial overload
 * relies on the rest of the picture being up to date, so every change to the ground has to be
 * passed on.
 */
#include "bombs/ShadedGround.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zb {

namespace {
// Clamping comes first because a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

// A shadow falling left or down would need negative pixels, so the ground moves instead: offset
// (-3, 4) puts the ground at (3, 0) and the shadow at (0, 4). The initialisers read dx_ and dy_,
// which must therefore stay declared before groundX_ and groundY_.
ShadedGround::ShadedGround(engine::Color colour, engine::Vec2 offset)
    : colour_{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)},
      dx_(static_cast<int>(std::lround(offset.x))),
      dy_(static_cast<int>(std::lround(offset.y))),
      groundX_(std::max(0, -dx_)),
      groundY_(std::max(0, -dy_)) {}

void ShadedGround::Follow(const engine::Image& ground) {
    const int width = ground.Width() + std::abs(dx_), height = ground.Height() + std::abs(dy_);
    // The new image is assigned into the existing object, so pointers handed out by picture() stay
    // valid.
    if (picture_->Width() != width || picture_->Height() != height) *picture_ = engine::Image(width, height);
    Paint(ground, 0, 0, width, height);
}

void ShadedGround::Follow(const engine::Image& ground, const engine::PixelRect& changed) {
    if (picture_->Width() != ground.Width() + std::abs(dx_) || picture_->Height() != ground.Height() + std::abs(dy_)) {
        Follow(ground);
        return;
    }
    if (changed.Empty()) return;
    // The changed pixels where the ground shows them, and where their
    // shadow falls.
    const int x = changed.x + groundX_, y = changed.y + groundY_;
    // Spans both the changed columns and their shadow: x 10, width 5 and dx_ 3 give columns 10 up
    // to, but not including, 18.
    const int x0 = std::min(x, x + dx_), x1 = std::max(x, x + dx_) + changed.width;
    const int y0 = std::min(y, y + dy_), y1 = std::max(y, y + dy_) + changed.height;
    Paint(ground, std::max(0, x0), std::max(0, y0), std::min(picture_->Width(), x1), std::min(picture_->Height(), y1));
}

void ShadedGround::Paint(const engine::Image& ground, int x0, int y0, int x1, int y1) {
    const int w = ground.Width(), h = ground.Height();
    const std::span<const engine::Color32> pixels = ground.GetPixels();
    // Row `y` of the ground, or null above or below it.
    const auto rowOf = [&](int y) -> const engine::Color32* {
        return y >= 0 && y < h ? pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) : nullptr;
    };
    // A negative x turns into a huge unsigned number, so one comparison covers both ends of the
    // row.
    const auto inside = [w](int x) { return static_cast<unsigned>(x) < static_cast<unsigned>(w); };
    const int shadowX = groundX_ + dx_, shadowY = groundY_ + dy_;
    for (int y = y0; y < y1; ++y) {
        const engine::Color32* ground = rowOf(y - groundY_);
        const engine::Color32* caster = rowOf(y - shadowY);
        const std::span<engine::Color32> row = picture_->EditRow(y, x0, x1 - x0);
        for (int x = x0; x < x1; ++x) {
            const int gx = x - groundX_, sx = x - shadowX;
            const engine::Color32 top = ground && inside(gx) ? ground[gx] : engine::Color32{};
            engine::Color32& out = row[static_cast<std::size_t>(x - x0)];
            if (top.a == 255) {
                out = top;
                continue;
            }
            // The shadow's own opacity, then the ground over it (straight alpha).
            const int under = caster && inside(sx) ? (caster[sx].a * colour_.a + 127) / 255 : 0;
            // Leaving here also keeps alpha above zero in the division below.
            if (under == 0) {
                out = top.a == 0 ? engine::Color32{} : top;
                continue;
            }
            const int seen = under * (255 - top.a);  // the shadow's share, x 255
            // Ground alpha 128 over a shadow opacity of 100 gives seen 12700 and alpha 45340,
            // which is stored as 178.
            const int alpha = top.a * 255 + seen;    // x 255
            const auto mix = [&](int t, int s) {
                return static_cast<std::uint8_t>((t * top.a * 255 + s * seen + alpha / 2) / alpha);
            };
            out = {mix(top.r, colour_.r), mix(top.g, colour_.g), mix(top.b, colour_.b),
                   static_cast<std::uint8_t>((alpha + 127) / 255)};
        }
    }
}

}  // namespace zb
