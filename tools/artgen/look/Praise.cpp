// The praise banners shown after good shots, one set per language of the
// game: "¡Bien!", "¡Guau!", "¡Perfecto!" and "Good!", "Wow!", "Perfect!".
#include "Cartoon.h"
#include "look/Lettering.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 192;

// `style` is a copy because the width limit is set on it here, while callers reuse theirs for the
// second language. Without a font the burst is still painted, but no letters.
Canvas banner(const Font* font, const std::string& text, Color burst, LetteringStyle style, int burstPoints) {
    Canvas c(kWidth, kHeight);
    const Vec2 mid{kWidth * 0.5f, kHeight * 0.5f + 4.0f};
    // A burst behind the letters.
    if (burstPoints > 0) {
        const Shape rays = shapes::star(mid, 92.0f, 58.0f, burstPoints).scaledAbout(mid, 1.0f);
        // Squeezing x by 0.42 before asking the star stretches it sideways by 1 / 0.42, so a ray
        // of 92 reaches about 219 pixels, within the box's 230. The returned distance is the
        // narrow star's, so it understates sideways distances.
        const Shape wide = Shape(
            [rays, mid](Vec2 p) {
                return rays.distance({mid.x + (p.x - mid.x) * 0.42f, p.y});
            },
            Box::around(mid, 230.0f, 95.0f));
        c.fill(wide.grown(3.0f), palette::kOutline.withAlpha(0.8f));
        c.fill(wide, radial(mid, 200.0f, Gradient{{0.0f, shade(burst, 0.5f)}, {1.0f, burst}}));
    }
    // drawLettering takes outline, bounce and a margin off this too: with a bounce of 4, 496 - 2 *
    // (8 + 4) - 8 leaves 464 pixels for the word.
    style.maxWidth = static_cast<float>(kWidth) - 16.0f;
    drawLettering(c, font, text, mid, style);
    return c;
}

}  // namespace

ArtList paintPraise(const Font* font) {
    ArtList out;
    LetteringStyle good;
    good.height = 104.0f;
    good.top = hex(0xc8ff7a);
    good.bottom = hex(0x3fb52e);
    good.bounce = 3.0f;
    good.tilt = degrees(4.0f);
    // With 0 burst points the empty burst colour is never read.
    out.push_back({"art/praise_good_es.png", banner(font, "¡Bien!", {}, good, 0)});
    out.push_back({"art/praise_good_en.png", banner(font, "Good!", {}, good, 0)});

    LetteringStyle wow;
    wow.height = 118.0f;
    wow.top = hex(0xfff27a);
    wow.bottom = hex(0xff7a1a);
    wow.bounce = 5.0f;
    wow.tilt = degrees(6.0f);
    out.push_back({"art/praise_wow_es.png", banner(font, "¡Guau!", hex(0x3aa8ff, 0.95f), wow, 12)});
    out.push_back({"art/praise_wow_en.png", banner(font, "Wow!", hex(0x3aa8ff, 0.95f), wow, 12)});

    LetteringStyle perfect;
    perfect.height = 96.0f;
    perfect.top = hex(0xffd6f4);
    perfect.bottom = hex(0xd03ad8);
    perfect.bounce = 4.0f;
    perfect.tilt = degrees(5.0f);
    out.push_back({"art/praise_perfect_es.png", banner(font, "¡Perfecto!", hex(0xffc928, 0.95f), perfect, 16)});
    out.push_back({"art/praise_perfect_en.png", banner(font, "Perfect!", hex(0xffc928, 0.95f), perfect, 16)});
    return out;
}

}  // namespace artgen
