#pragma once

#include <string>

#include "Canvas.h"

namespace artgen {

class Font;

// Bold comic lettering: each letter rendered by the font, scaled to
// `height` pixels, tilted and bounced a little, with a thick dark outline,
// a white inner rim, a top-to-bottom gradient fill and a soft shadow.
// Centred on `centre`. Does nothing without a font.
struct LetteringStyle {
    float height = 100.0f;
    Color top = hex(0xfff27a);
    Color bottom = hex(0xff8a1a);
    float outline = 8.0f;
    float bounce = 0.0f;    // up/down offset of alternate letters, in pixels
    float tilt = 0.0f;      // radians, alternating per letter
    float maxWidth = 0.0f;  // when set, smaller letters so the word fits
};
void drawLettering(Canvas& canvas, const Font* font, const std::string& text, Vec2 centre, const LetteringStyle& style);

}  // namespace artgen
