#include "look/Lettering.h"

#include <algorithm>

#include "Cartoon.h"
#include "Font.h"

namespace artgen {

void drawLettering(Canvas& canvas, const Font* font, const std::string& text, Vec2 centre,
                   const LetteringStyle& style) {
    if (!font || text.empty()) return;
    // The inked box of the whole word sets the scale and the placement.
    const Mask line = font->renderLine(text);
    const Box inked = line.coveredBounds(0.0f);
    if (inked.empty()) return;
    float scale = style.height / inked.height();
    if (style.maxWidth > 0.0f) {
        const float room = style.maxWidth - 2.0f * (style.outline + style.bounce) - 8.0f;
        scale = std::min(scale, room / inked.width());
    }
    const Vec2 inkCentre = inked.centre();
    // Letters one by one (UTF-8: "¡" and "é" are two bytes), each on its own
    // full line so they share the baseline, placed at the pen position of
    // the text before it.
    Shape letters;
    std::size_t letterLength = 1;
    std::size_t letter = 0;  // letters so far: they bounce and tilt in turn
    for (std::size_t i = 0; i < text.size(); i += letterLength, ++letter) {
        const auto lead = static_cast<unsigned char>(text[i]);
        letterLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (text[i] == ' ') continue;
        const Mask glyph = font->renderLine(text.substr(i, letterLength));
        if (glyph.width() == 0) continue;
        const float penX = static_cast<float>(font->advance(text.substr(0, i)));
        const float sign = letter % 2 == 0 ? -1.0f : 1.0f;
        const Vec2 at{centre.x + (penX - inkCentre.x) * scale,
                      centre.y + (0.0f - inkCentre.y) * scale + sign * style.bounce};
        const Shape shape = glyph.toShape().scaledAbout({0.0f, 0.0f}, scale).translated(at);
        const Box b = shape.bounds();
        letters = letters | shape.rotatedAbout(b.centre(), sign * style.tilt);
    }
    if (letters.empty()) return;
    const Box b = letters.bounds();
    drawSoftShadow(canvas, letters.grown(style.outline), {3.0f, 6.0f}, 6, hex(0x1a1030, 0.45f));
    canvas.fill(letters.grown(style.outline), palette::kOutline);
    canvas.fill(letters.grown(style.outline * 0.4f), hex(0xffffff));
    canvas.fill(letters, vertical(b.y0, b.y1, Gradient{{0.0f, style.top}, {1.0f, style.bottom}}));
    // A glossy band across the upper part of the letters.
    const Shape band = shapes::rect({b.x0 - 10.0f, b.y0 + b.height() * 0.1f, b.x1 + 10.0f, b.y0 + b.height() * 0.36f});
    canvas.fill(band & letters.grown(-style.outline * 0.3f), hex(0xffffff, 0.3f));
}

}  // namespace artgen
