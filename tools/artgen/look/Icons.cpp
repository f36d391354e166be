// The interface icons: white glyphs with a dark outline and a soft shadow,
// meant to sit on the buttons, and the bomb-kind icons of the score panel.
#include <cmath>
#include <string>
#include <vector>

#include "Cartoon.h"
#include "look/BombPainter.h"
#include "look/Look.h"

namespace artgen {
namespace {

// Centre of the 64 by 64 icon canvas, used as the pivot for rings and turned copies.
constexpr Vec2 kMid{32.0f, 32.0f};

// Paints back to front: shadow, outline, then the white body, since later fills cover earlier
// ones. The outline reaches 3 units past the shape, so shapes need that margin plus room for the
// shadow. It also grows into holes: a gap up to 6 units wide fills with outline and reads as a
// dark mark.
Canvas glyph(const Shape& shape) {
    Canvas c(64, 64);
    drawSoftShadow(c, shape.grown(3.0f), {1.5f, 2.5f}, 3);
    c.fill(shape.grown(3.0f), palette::kOutline);
    // The gradient spans the shape's own height, so short and tall glyphs both run from white to
    // pale grey.
    const Box b = shape.bounds();
    c.fill(shape, vertical(b.y0, b.y1, Gradient{{0.0f, hex(0xffffff)}, {1.0f, hex(0xe4e8f0)}}));
    return c;
}

// The tip is given and the base lies `size` behind it along `angle`; 0 points right. Size 11 gives
// a base 16.5 wide before the rounding by 1.2.
Shape arrowHead(Vec2 tip, float angle, float size) {
    const Vec2 back = tip + rotated(Vec2{-size, 0.0f}, angle);
    const Vec2 side = rotated(Vec2{0.0f, size * 0.75f}, angle);
    return shapes::polygon({tip, back + side, back - side}).grown(1.2f);
}

// Box and cone overlap between x 18 and 20, so the union has no seam for the outline to run into.
Shape speaker() {
    return shapes::rect({10.0f, 24.0f, 20.0f, 40.0f}, 2.0f) |
           shapes::polygon({{18.0f, 24.0f}, {31.0f, 13.0f}, {31.0f, 51.0f}, {18.0f, 40.0f}}).grown(1.5f);
}

// The stems start inside the heads and end under the slanted beam, so the parts merge into one
// silhouette.
Shape note() {
    return shapes::ellipse({21.0f, 46.0f}, 7.5f, 6.0f).rotatedAbout({21.0f, 46.0f}, degrees(-20.0f)) |
           shapes::ellipse({43.0f, 41.0f}, 7.5f, 6.0f).rotatedAbout({43.0f, 41.0f}, degrees(-20.0f)) |
           shapes::rect({25.0f, 14.0f, 29.0f, 46.0f}) | shapes::rect({47.0f, 10.0f, 51.0f, 41.0f}) |
           shapes::polygon({{25.0f, 14.0f}, {51.0f, 8.0f}, {51.0f, 16.0f}, {25.0f, 22.0f}});
}

// A key lying across the icon: the bow (a ring) on the left, the shaft and
// two teeth on the right.
Shape key() {
    // The ring's outer edge is at x 30 and the shaft starts at 28, which joins them without
    // reaching the hole, whose edge is at 23.
    return (shapes::circle({18.0f, 32.0f}, 12.0f) - shapes::circle({18.0f, 32.0f}, 5.0f)) |
           shapes::rect({28.0f, 28.0f, 56.0f, 36.0f}, 1.5f) | shapes::rect({44.0f, 36.0f, 49.0f, 46.0f}, 1.0f) |
           shapes::rect({52.0f, 36.0f, 56.0f, 43.0f}, 1.0f);
}

// One of the key's three fragments (0 the bow, 1 the shaft, 2 the bit),
// drawn in place, so that the three laid side by side make the key.
Shape keyFragment(int part) {
    // Neighbouring entries bound one part, so `part` must be 0 to 2. Inner cuts lose 1.5 on both
    // sides: the spans are 0 to 29.5, 32.5 to 41.5 and 44.5 to 64. The 3 unit gaps leave room for
    // the outline that glyph() adds.
    const float cuts[] = {0.0f, 31.0f, 43.0f, 64.0f};
    return key() & shapes::rect(
                       {cuts[part] + (part > 0 ? 1.5f : 0.0f), 0.0f, cuts[part + 1] - (part < 2 ? 1.5f : 0.0f), 64.0f});
}

Shape slash() { return shapes::line({12.0f, 12.0f}, {52.0f, 52.0f}, 6.0f); }

// Skips glyph(), because drawBomb brings its own colours. Pose fields not set here keep their
// defaults.
Canvas bombIcon(BombKind kind) {
    Canvas c(64, 64);
    BombPose pose;
    pose.kind = kind;
    pose.centre = {30.0f, 36.0f};
    pose.radius = 22.0f;
    // True for the purple kind and false for the other kinds.
    pose.markSlots = kind == BombKind::Purple;
    drawBomb(c, pose);
    return c;
}

}  // namespace

ArtList paintIcons() {
    ArtList out;
    // Builds the file name from the short name, so "play" becomes "art/icon_play.png". The canvas
    // is taken by value and moved into the list, which avoids a second copy of the pixels.
    auto add = [&out](const std::string& name, Canvas canvas) {
        out.push_back({"art/icon_" + name + ".png", std::move(canvas)});
    };

    add("pause",
        glyph(shapes::rect({17.0f, 14.0f, 28.0f, 50.0f}, 3.0f) | shapes::rect({36.0f, 14.0f, 47.0f, 50.0f}, 3.0f)));
    add("play", glyph(shapes::polygon({{20.0f, 14.0f}, {50.0f, 32.0f}, {20.0f, 50.0f}}).grown(3.0f)));
    {
        // Three quarters of a ring, clockwise, with the head at its end.
        const float end = degrees(255.0f);
        // The point on the circle of radius 15 where the arc ends, about (28.1, 17.5).
        const Vec2 tail = kMid + Vec2{std::cos(end), std::sin(end)} * 15.0f;
        // The circle's tangent in the direction of growing angle. The tip goes 9 units along it
        // and the head is 11 long, so its base sits 2 units back over the arc and leaves no gap.
        const Vec2 dir{-std::sin(end), std::cos(end)};
        add("restart", glyph(shapes::arc(kMid, 15.0f, 8.0f, degrees(-20.0f), end) |
                             arrowHead(tail + dir * 9.0f, std::atan2(dir.y, dir.x), 11.0f)));
    }
    add("next", glyph(shapes::polygon({{16.0f, 15.0f}, {42.0f, 32.0f}, {16.0f, 49.0f}}).grown(2.5f) |
                      shapes::rect({42.0f, 14.0f, 50.0f, 50.0f}, 2.5f)));
    // Starts empty and gathers the squares by union, so a single glyph() call shades all nine with
    // one gradient.
    Shape grid;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Squares of 10 at a step of 14 start at 13, 27 and 41 and end at 51, which centres
            // the grid on 32. The 4 unit gaps fill with outline.
            const float x = 13.0f + static_cast<float>(i) * 14.0f;
            const float y = 13.0f + static_cast<float>(j) * 14.0f;
            grid = grid | shapes::rect({x, y, x + 10.0f, y + 10.0f}, 2.5f);
        }
    add("levels", glyph(grid));
    // The door is cut after the union, so it goes through everything joined before it. It runs to
    // y 53, one unit below the wall, to leave no sliver at the bottom.
    add("home", glyph((shapes::polygon({{32.0f, 10.0f}, {54.0f, 31.0f}, {10.0f, 31.0f}}).grown(2.0f) |
                       shapes::rect({16.0f, 28.0f, 48.0f, 52.0f}, 2.0f) | shapes::rect({40.0f, 12.0f, 46.0f, 24.0f})) -
                      shapes::rect({27.0f, 37.0f, 37.0f, 53.0f}, 2.0f)));
    // The second arc and head are the first pair turned by 180 degrees about kMid: (48, 24)
    // becomes (16, 40) and 70 degrees becomes 250. Change both halves together to keep the
    // symmetry.
    add("switch", glyph(shapes::arc(kMid, 16.0f, 6.0f, degrees(200.0f), degrees(320.0f)) |
                        arrowHead({48.0f, 24.0f}, degrees(70.0f), 11.0f) |
                        shapes::arc(kMid, 16.0f, 6.0f, degrees(20.0f), degrees(140.0f)) |
                        arrowHead({16.0f, 40.0f}, degrees(250.0f), 11.0f)));
    add("sound_on", glyph(speaker() | shapes::arc({30.0f, 32.0f}, 9.0f, 4.5f, degrees(-50.0f), degrees(50.0f)) |
                          shapes::arc({30.0f, 32.0f}, 18.0f, 4.5f, degrees(-50.0f), degrees(50.0f))));
    add("sound_off", glyph(speaker() | shapes::line({38.0f, 24.0f}, {54.0f, 40.0f}, 5.5f) |
                           shapes::line({54.0f, 24.0f}, {38.0f, 40.0f}, 5.5f)));
    add("music_on", glyph(note()));
    // The widened slash is cut out first and the slash itself added afterwards; the other order
    // would erase it. The cut leaves 3.5 units clear on either side, which separates slash and
    // note.
    add("music_off", glyph((note() - slash().grown(3.5f)) | slash()));
    // The hook's end is written as 400 rather than 40 degrees so that the sweep runs on past 360,
    // 230 degrees in all.
    add("help", glyph(shapes::arc({32.0f, 22.0f}, 10.0f, 7.0f, degrees(170.0f), degrees(400.0f)) |
                      shapes::line({32.0f, 32.0f}, {32.0f, 38.0f}, 7.0f) | shapes::circle({32.0f, 50.0f}, 4.5f)));
    add("close",
        glyph(shapes::line({17.0f, 17.0f}, {47.0f, 47.0f}, 9.0f) | shapes::line({47.0f, 17.0f}, {17.0f, 47.0f}, 9.0f)));
    add("video", glyph((shapes::rect({8.0f, 18.0f, 42.0f, 46.0f}, 6.0f) |
                        shapes::polygon({{40.0f, 28.0f}, {56.0f, 18.0f}, {56.0f, 46.0f}, {40.0f, 36.0f}}).grown(1.5f)) -
                       shapes::polygon({{19.0f, 24.0f}, {32.0f, 32.0f}, {19.0f, 40.0f}}).grown(1.0f)));
    // The keyhole is a circle and a slot overlapping between y 40 and 43. The slot is 3 wide, so
    // the outline closes it completely.
    add("lock", glyph((shapes::rect({14.0f, 28.0f, 50.0f, 54.0f}, 5.0f) |
                       shapes::arc({32.0f, 28.0f}, 12.0f, 6.0f, degrees(180.0f), degrees(360.0f)) |
                       shapes::rect({20.0f, 22.0f, 26.0f, 30.0f}) | shapes::rect({38.0f, 22.0f, 44.0f, 30.0f})) -
                      shapes::circle({32.0f, 39.0f}, 4.0f) - shapes::rect({30.5f, 40.0f, 33.5f, 48.0f})));
    {
        // The teeth reach from 12 to 24 units from the centre and the disc has radius 16, so they
        // are rooted 4 units deep.
        Shape gear = shapes::circle(kMid, 16.0f);
        for (int i = 0; i < 8; ++i)
            gear = gear | shapes::rect({28.0f, 8.0f, 36.0f, 20.0f}, 2.0f)
                              .rotatedAbout(kMid, degrees(45.0f * static_cast<float>(i)));
        add("settings", glyph(gear - shapes::circle(kMid, 7.0f)));
    }
    add("check", glyph(shapes::polyline({{14.0f, 33.0f}, {27.0f, 46.0f}, {50.0f, 18.0f}}, 9.0f)));
    // The same cross as "close", but smaller and thinner.
    add("uncheck",
        glyph(shapes::line({19.0f, 19.0f}, {45.0f, 45.0f}, 8.0f) | shapes::line({45.0f, 19.0f}, {19.0f, 45.0f}, 8.0f)));
    // The stem runs 2 units into the cup's point and 1 unit into the foot, which keeps the trophy
    // in one piece.
    add("trophy",
        glyph(shapes::polygon({{16.0f, 12.0f}, {48.0f, 12.0f}, {44.0f, 32.0f}, {32.0f, 38.0f}, {20.0f, 32.0f}})
                  .grown(2.0f) |
              shapes::arc({16.0f, 20.0f}, 7.0f, 4.0f, degrees(90.0f), degrees(270.0f)) |
              shapes::arc({48.0f, 20.0f}, 7.0f, 4.0f, degrees(-90.0f), degrees(90.0f)) |
              shapes::rect({29.0f, 36.0f, 35.0f, 46.0f}) | shapes::rect({20.0f, 45.0f, 44.0f, 53.0f}, 2.0f)));
    // The two short bars are clipped to radius 18, the middle of the rim between 16 and 20.
    // Unclipped they would start at x 14, while the rim at y 21 starts near 15.3, so their ends
    // would stick out.
    add("web",
        glyph((shapes::circle(kMid, 20.0f) - shapes::circle(kMid, 16.0f)) |
              (shapes::ellipse(kMid, 9.0f, 20.0f) - shapes::ellipse(kMid, 5.5f, 16.5f)) |
              shapes::line({12.0f, 32.0f}, {52.0f, 32.0f}, 3.5f) | shapes::line({32.0f, 12.0f}, {32.0f, 52.0f}, 3.5f) |
              (shapes::rect({14.0f, 21.0f, 50.0f, 24.0f}) & shapes::circle(kMid, 18.0f)) |
              (shapes::rect({14.0f, 40.0f, 50.0f, 43.0f}) & shapes::circle(kMid, 18.0f))));
    // The cross arms are 4 wide and the buttons have radius 3, so the outline fills these cuts and
    // they show as dark controls, not as see-through holes.
    add("games", glyph((shapes::rect({8.0f, 22.0f, 56.0f, 46.0f}, 11.0f) | shapes::circle({16.0f, 44.0f}, 8.0f) |
                        shapes::circle({48.0f, 44.0f}, 8.0f)) -
                       (shapes::rect({15.0f, 31.0f, 27.0f, 35.0f}) | shapes::rect({19.0f, 27.0f, 23.0f, 39.0f})) -
                       shapes::circle({42.0f, 30.0f}, 3.0f) - shapes::circle({48.0f, 36.0f}, 3.0f)));
    add("back", glyph(shapes::polygon({{12.0f, 32.0f}, {32.0f, 14.0f}, {32.0f, 50.0f}}).grown(2.5f) |
                      shapes::rect({28.0f, 26.0f, 52.0f, 38.0f}, 2.5f)));
    add("key", glyph(key()));
    // Three linked dots, the usual share sign.
    add("share", glyph(shapes::circle({44.0f, 17.0f}, 8.0f) | shapes::circle({18.0f, 32.0f}, 8.0f) |
                       shapes::circle({44.0f, 47.0f}, 8.0f) | shapes::line({18.0f, 32.0f}, {44.0f, 17.0f}, 4.5f) |
                       shapes::line({18.0f, 32.0f}, {44.0f, 47.0f}, 4.5f)));
    // An envelope with its flap.
    add("mail", glyph(shapes::rect({9.0f, 17.0f, 55.0f, 47.0f}, 4.0f) -
                      shapes::polyline({{13.0f, 21.0f}, {32.0f, 35.0f}, {51.0f, 21.0f}}, 4.0f)));
    // The loop bound must match the three parts keyFragment() accepts.
    for (int part = 0; part < 3; ++part) add("key_part" + std::to_string(part), glyph(keyFragment(part)));
    add("bomb_plain", bombIcon(BombKind::Plain));
    add("bomb_ghost", bombIcon(BombKind::Ghost));
    add("bomb_green", bombIcon(BombKind::Green));
    add("bomb_purple", bombIcon(BombKind::Purple));
    return out;
}

}  // namespace artgen
