#pragma once

#include "Canvas.h"

namespace artgen {

// The house style: every object is drawn with a dark outline, a body that is
// lighter at the top, a soft darker crescent at the lower right and a small
// glossy highlight at the upper left, over an optional soft drop shadow.

void drawSoftShadow(Canvas& canvas, const Shape& shape, Vec2 offset, int blurRadius, Color color = palette::kShadow);
void drawGlow(Canvas& canvas, const Shape& shape, int blurRadius, Color color);
void drawOutline(Canvas& canvas, const Shape& shape, float width, Color color = palette::kOutline);

struct CartoonStyle {
    float outlineWidth = 3.0f;
    Color outline = palette::kOutline;
    float shading = 0.28f;   // strength of the lower-right crescent
    float highlight = 0.5f;  // opacity of the gloss, 0 for none
    float lightTop = 0.18f;  // how much lighter the top of the body is
};

// Outline, body, crescent and gloss of one shape in a base colour.
void drawCartoon(Canvas& canvas, const Shape& shape, Color base, const CartoonStyle& style = {});
// Same, with a custom body paint (textures, gradients).
void drawCartoon(Canvas& canvas, const Shape& shape, const Paint& body, const CartoonStyle& style = {});

}  // namespace artgen
