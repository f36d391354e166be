// Interface pieces: panels, buttons, the destroy indicator, the aiming arrow,
// the success stars and the loading backdrop.
#include <cmath>

#include "Cartoon.h"
#include "Random.h"
#include "look/BombPainter.h"
#include "look/Look.h"
#include "look/StarShape.h"

namespace artgen {
namespace {

// A panel for 9-slice stretching: the border and corners lie within 48
// pixels of each side, the middle is plain so it stretches cleanly.
Canvas panel(Color border, Color inner, Color innerBottom, float innerAlpha) {
    // The outer corners end at 6 + 38 = 44 and the inner ones at 20 + 26 = 46, both inside the 48
    // pixel slice. Larger insets or radii must stay below that, or the curves would be stretched.
    Canvas c(256, 256);
    const Shape outer = shapes::rect({6.0f, 6.0f, 250.0f, 250.0f}, 38.0f);
    const Shape inside = shapes::rect({20.0f, 20.0f, 236.0f, 236.0f}, 26.0f);
    c.fill(outer.grown(4.0f), palette::kOutline);
    c.fill(outer, vertical(6.0f, 250.0f, Gradient{{0.0f, shade(border, 0.2f)}, {1.0f, shade(border, -0.15f)}}));
    // A pale sheen along the top edge, clipped to 3 units inside the border so it stays off the
    // outline.
    c.fill(shapes::rect({10.0f, 9.0f, 246.0f, 30.0f}, 20.0f) & outer.grown(-3.0f), hex(0xffffff, 0.18f));
    c.fill(inside.grown(2.5f), shade(border, -0.45f));
    // The border fills also covered the middle. Clearing it first lets an `innerAlpha` below 1
    // show what lies behind the panel instead of the border colour.
    c.erase(inside);
    c.fill(inside, vertical(20.0f, 236.0f,
                            Gradient{{0.0f, inner.withAlpha(innerAlpha)}, {1.0f, innerBottom.withAlpha(innerAlpha)}}));
    return c;
}

// A button whose body sits on a darker lip; pressed, the body sinks onto it.
Canvas button(int w, int h, float corner, Color color, bool pressed) {
    // Both states share the canvas size and the base, so swapping the images moves the body alone.
    // The 5 unit margin holds the 3.5 unit outline.
    Canvas c(w, h);
    const float lip = 8.0f;
    // The body drops 5 of the lip's 8 units, so 3 stay visible. At height 128 it spans y 5 to 115
    // at rest and 10 to 120 when pressed, over a base that ends at 123.
    const float sink = pressed ? 5.0f : 0.0f;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Shape base = shapes::rect({5.0f, 5.0f + lip, fw - 5.0f, fh - 5.0f}, corner);
    const Shape body = shapes::rect({5.0f, 5.0f + sink, fw - 5.0f, fh - 5.0f - lip + sink}, corner);
    const Color top = pressed ? shade(color, -0.1f) : color;
    // One outline around the union, drawn first, so no dark line separates body and lip.
    c.fill((base | body).grown(3.5f), palette::kOutline);
    c.fill(base, shade(color, -0.4f));
    c.fill(body, vertical(body.bounds().y0, body.bounds().y1,
                          Gradient{{0.0f, shade(top, 0.25f)}, {0.6f, top}, {1.0f, shade(top, -0.1f)}}));
    // Taken from the body after the sink, so the gloss moves down with it.
    const Box b = body.bounds();
    const Shape gloss = shapes::rect(
        {b.x0 + corner * 0.45f, b.y0 + 5.0f, b.x1 - corner * 0.45f, b.y0 + b.height() * 0.42f}, corner * 0.6f);
    // Clipping to the shrunken body keeps the gloss at least 4 units from the edge, also at round
    // corners. It is dimmer when pressed.
    c.fill(gloss & body.grown(-4.0f), hex(0xffffff, pressed ? 0.18f : 0.3f));
    return c;
}

Canvas indicatorFrame() {
    Canvas c(320, 40);
    const Shape outer = shapes::rect({3.0f, 3.0f, 317.0f, 37.0f}, 17.0f);
    // The same rectangle and corner radius as the bar in indicatorFill(), so the two images line
    // up when drawn at the same place. Change them together.
    const Shape window = shapes::rect({8.0f, 8.0f, 312.0f, 32.0f}, 12.0f);
    c.fill(outer.grown(2.0f), palette::kOutline);
    c.fill(outer, vertical(3.0f, 37.0f, Gradient{{0.0f, hex(0xfff6e0)}, {1.0f, hex(0xd9c6a4)}}));
    // Removes the cream fill so that the half-transparent tint below lets the background through.
    c.erase(window);
    // A ring rather than a full fill, since the cleared window must not be painted solid again.
    c.fill(window.grown(1.5f) - window, palette::kOutline);
    c.fill(window, vertical(8.0f, 32.0f, Gradient{{0.0f, hex(0x1a1030, 0.75f)}, {1.0f, hex(0x2a2048, 0.55f)}}));
    return c;
}

Canvas indicatorFill() {
    // White so the game can tint it with the red-yellow-green gradient.
    Canvas c(320, 40);
    // Must match the window in indicatorFrame().
    const Shape bar = shapes::rect({8.0f, 8.0f, 312.0f, 32.0f}, 12.0f);
    // The greys survive tinting as shading: multiplied by a colour, white keeps it in full and the
    // lower edge darkens it.
    c.fill(bar, vertical(8.0f, 32.0f, Gradient{{0.0f, hex(0xffffff)}, {0.5f, hex(0xf2f2f2)}, {1.0f, hex(0xc9c9c9)}}));
    c.fill(shapes::rect({16.0f, 11.0f, 304.0f, 17.0f}, 3.0f), hex(0xffffff, 0.8f));
    return c;
}

Canvas arrow() {
    // Points up; its pivot is the middle of the bottom edge. Stronger towards
    // the tip so a short pull still reads.
    const Shape shaft = shapes::rect({24.0f, 70.0f, 40.0f, 250.0f}, 8.0f);
    // The third point, at y 70, lies above the barbs at y 80 and notches the back of the head. The
    // shaft also starts at 70, so growing the head makes them overlap.
    const Shape head = shapes::polygon({{32.0f, 8.0f}, {58.0f, 80.0f}, {32.0f, 70.0f}, {6.0f, 80.0f}}).grown(2.5f);
    const Shape whole = shaft | head;
    // Drawn opaque on its own layer first, so that the fade below treats outline, body and
    // highlight alike.
    Canvas layer(64, 256);
    layer.fill(whole.grown(3.0f), palette::kOutline);
    layer.fill(whole,
               vertical(8.0f, 250.0f, Gradient{{0.0f, hex(0xfff06a)}, {0.35f, hex(0xffc62a)}, {1.0f, hex(0xff8a1a)}}));
    layer.fill(shapes::rect({28.0f, 76.0f, 31.0f, 240.0f}, 1.5f), hex(0xffffff, 0.55f));
    // Fade the lower part of the shaft.
    Canvas faded(64, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) {
            Color p = layer.pixel(x, y);
            // Alpha is untouched down to y 90, about 0.73 at y 173 and close to 0.45 at the bottom
            // edge, so the tail thins out but does not vanish.
            p.a *= 1.0f - 0.55f * smoothstep(90.0f, 256.0f, static_cast<float>(y));
            faded.setPixel(x, y, p);
        }
    return faded;
}

Canvas starFull() {
    Canvas c(96, 96);
    // Centre and radius are the same as in starEmpty(), so a full star can cover an empty one
    // exactly. The gradient's 9 to 93 is 51 minus and plus 42.
    const Shape star = rewardStar({48.0f, 51.0f}, 42.0f);
    drawSoftShadow(c, star, {2.0f, 4.0f}, 5);
    drawCartoon(
        c, star,
        vertical(9.0f, 93.0f, Gradient{{0.0f, hex(0xfff08a)}, {0.45f, palette::kGold}, {1.0f, palette::kGoldDeep}}),
        CartoonStyle{4.0f, palette::kOutline, 0.2f, 0.65f, 0.0f});
    c.fill(rewardStar({48.0f, 51.0f}, 24.0f).grown(1.0f) - rewardStar({48.0f, 51.0f}, 24.0f).grown(-1.5f),
           hex(0xffffff, 0.35f));
    return c;
}

Canvas starEmpty() {
    Canvas c(96, 96);
    const Shape star = rewardStar({48.0f, 51.0f}, 42.0f);
    c.fill(star.grown(4.0f), palette::kOutline.withAlpha(0.85f));
    c.fill(star, vertical(9.0f, 93.0f, Gradient{{0.0f, hex(0x5a5470)}, {1.0f, hex(0x3a3450)}}));
    // The darker inner star leaves a 5 unit rim of the lighter fill, which makes the empty star
    // look hollow.
    c.fill(star.grown(-5.0f), hex(0x2a2440, 0.8f));
    return c;
}

Canvas loading() {
    Canvas c(1280, 720);
    // The corners are about 734 units from the centre, just within the radius of 760, so the
    // gradient spans the whole picture.
    c.fillAll(radial({640.0f, 360.0f}, 760.0f,
                     Gradient{{0.0f, hex(0x3a4f8f)}, {0.6f, hex(0x24315f)}, {1.0f, hex(0x141a38)}}));
    // A faint wallpaper of bombs.
    Canvas tile(64, 64);
    // Left at its defaults; the tile is painted once and then reused for the whole pattern.
    BombPose pose;
    drawBomb(tile, pose);
    // A fixed seed keeps the picture the same from run to run. One number is drawn per cell in row
    // order, so changing the column count also changes the sizes in later rows.
    Random random(4242);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 14; ++col) {
            // Odd rows shift by half the 96 unit step, like bricks. The start at -24 lets the
            // pattern run off the left edge.
            const float x = static_cast<float>(col) * 96.0f + (row % 2 == 0 ? 0.0f : 48.0f) - 24.0f;
            const float y = static_cast<float>(row) * 84.0f - 16.0f;
            // At most 60, which is less than both steps, 96 and 84, so neighbouring bombs do not
            // overlap.
            const float size = random.range(40.0f, 60.0f);
            c.drawScaled(tile, {x, y, x + size, y + size}, 0.07f);
        }
    // A lighter band behind the title.
    c.fill(shapes::rect({-20.0f, 290.0f, 1300.0f, 430.0f}),
           vertical(290.0f, 430.0f,
                    Gradient{{0.0f, hex(0xffffff, 0.0f)}, {0.5f, hex(0xffffff, 0.08f)}, {1.0f, hex(0xffffff, 0.0f)}}));
    return c;
}

}  // namespace

ArtList paintInterface() {
    ArtList out;
    // Fully opaque, unlike the dark panel, whose 0.94 lets a little of the scene show through.
    out.push_back({"art/panel.png", panel(hex(0xff9f2e), hex(0xfff6dc), hex(0xffe6b8), 1.0f)});
    out.push_back({"art/panel_dark.png", panel(hex(0x4a5fa8), hex(0x26325e), hex(0x1a2244), 0.94f)});
    // A button and its pressed twin must get the same size, corner and colour, or the button would
    // jump when the images are swapped.
    out.push_back({"art/button_round.png", button(128, 128, 56.0f, palette::kGreenButton, false)});
    out.push_back({"art/button_round_pressed.png", button(128, 128, 56.0f, palette::kGreenButton, true)});
    out.push_back({"art/button_wide.png", button(256, 96, 30.0f, palette::kOrangeButton, false)});
    out.push_back({"art/button_wide_pressed.png", button(256, 96, 30.0f, palette::kOrangeButton, true)});
    out.push_back({"art/indicator_frame.png", indicatorFrame()});
    out.push_back({"art/indicator_fill.png", indicatorFill()});
    out.push_back({"art/arrow.png", arrow()});
    out.push_back({"art/star_full.png", starFull()});
    out.push_back({"art/star_empty.png", starEmpty()});
    out.push_back({"art/loading.png", loading()});
    return out;
}

}  // namespace artgen
