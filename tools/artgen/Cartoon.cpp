/*
 * Draws a shape as a stack of layers, each composited over the one before: grown outline, body
 * paint, dark crescent, then gloss. The order matters, since the body has to cover the inside of
 * the outline. The base-colour overload only builds a vertical gradient and passes it to the paint
 * overload. Shadow and glow share one blur routine and are separate calls, to be made first if
 * they should lie underneath.
 */
#include "Cartoon.h"

#include <cmath>

namespace artgen {
namespace {

void drawBlurred(Canvas& canvas, const Shape& shape, Vec2 offset, int blurRadius, Color color) {
    // Rasterise into a local mask big enough for the blur, then blur and place.
    const Box b = shape.bounds().shifted(offset).expanded(static_cast<float>(blurRadius) * 2.0f + 2.0f);
    // The origin is rounded to a whole pixel so the mask lands on the canvas grid. If b.x0 is
    // -3.4, x0 is -4 and the shape moves right by 4 inside the mask, keeping its fractional
    // position.
    const int x0 = static_cast<int>(std::floor(b.x0));
    const int y0 = static_cast<int>(std::floor(b.y0));
    const int w = static_cast<int>(std::ceil(b.x1)) - x0;
    const int h = static_cast<int>(std::ceil(b.y1)) - y0;
    const Mask local =
        Mask::fromShape(shape.translated(offset - Vec2{static_cast<float>(x0), static_cast<float>(y0)}), w, h);
    canvas.fill(local.blurred(blurRadius), solid(color), 1.0f, x0, y0);
}

}  // namespace

void drawSoftShadow(Canvas& canvas, const Shape& shape, Vec2 offset, int blurRadius, Color color) {
    drawBlurred(canvas, shape, offset, blurRadius, color);
}

void drawGlow(Canvas& canvas, const Shape& shape, int blurRadius, Color color) {
    drawBlurred(canvas, shape, {}, blurRadius, color);
}

void drawOutline(Canvas& canvas, const Shape& shape, float width, Color color) {
    canvas.fill(shape.grown(width), color);
}

void drawCartoon(Canvas& canvas, const Shape& shape, Color base, const CartoonStyle& style) {
    const Box b = shape.bounds();
    const Paint body = vertical(b.y0, b.y1, Gradient{{0.0f, shade(base, style.lightTop)}, {0.55f, base}, {1.0f, base}});
    drawCartoon(canvas, shape, body, style);
}

void drawCartoon(Canvas& canvas, const Shape& shape, const Paint& body, const CartoonStyle& style) {
    if (shape.empty()) return;
    const Box b = shape.bounds();
    const float size = std::min(b.width(), b.height());
    if (style.outlineWidth > 0.0f) drawOutline(canvas, shape, style.outlineWidth, style.outline);
    canvas.fill(shape, body);
    if (style.shading > 0.0f) {
        // The part of the shape not covered by itself moved up-left.
        const float k = std::max(2.0f, size * 0.12f);
        // For a shape whose smaller side is 100, k is 12, leaving a band up to 12 pixels wide
        // along the lower right. The minimum of 2 keeps it visible on small shapes.
        const Shape crescent = shape - shape.translated({-k, -k});
        canvas.fill(crescent, Color{0.0f, 0.0f, 0.05f, style.shading});
    }
    if (style.highlight > 0.0f && size >= 8.0f) {
        const Vec2 c{b.x0 + b.width() * 0.32f, b.y0 + b.height() * 0.24f};
        // The tilted ellipse is cut by the shape shrunk by 6% of its size, so the gloss keeps
        // clear of the edge.
        const Shape gloss = shapes::ellipse(c, b.width() * 0.16f, b.height() * 0.09f).rotatedAbout(c, degrees(-30.0f)) &
                            shape.grown(-size * 0.06f);
        canvas.fill(gloss, palette::kWhite.withAlpha(style.highlight));
    }
}

}  // namespace artgen
