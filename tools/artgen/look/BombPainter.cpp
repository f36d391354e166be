/*
 * Paints one bomb character from a pose, in layers over whatever the canvas already holds.
 * Positions and sizes are fractions of the radius, with pixel floors that keep thin strokes
 * visible on small bombs. The fuse goes down first, then the heat glow, body, cap, spark, face and
 * slots, so moving a step changes what covers what. No state is kept between calls.
 */
#include "look/BombPainter.h"

#include <cmath>

#include "Cartoon.h"

namespace artgen {
namespace {

// A ghost: round top, three scallops hanging at the bottom. The skirt is
// short enough that the scallops and their outline stay inside the bomb's
// picture in every pose, the swollen ones before the blast included (a skirt
// cut by the picture's edge ends in a straight line).
Shape ghostBody(Vec2 c, float r) {
    // The scallops' lowest point is 0.62r + 0.33r = 0.95r below the centre, so the ghost takes no
    // more room than a round body.
    constexpr float kSkirt = 0.62f;  // of the radius, below the centre
    const Shape top = shapes::circle(c, r);
    const Shape skirt = shapes::rect({c.x - r, c.y, c.x + r, c.y + r * kSkirt});
    Shape scallops;
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -2/3, 0 and +2/3 of the radius, so three circles of radius r/3 touch and
        // span exactly the skirt's width.
        const float x = c.x - r + r / 3.0f + static_cast<float>(i) * (2.0f * r / 3.0f);
        scallops = scallops | shapes::circle({x, c.y + r * kSkirt}, r / 3.0f);
    }
    return top | skirt | scallops;
}

// Simple eyes are drawn before the face is looked at, so they stay the same dots in every mood.
// Blink and Squeezed draw strokes and return; Happy and Alarmed go on to the full eye. Only
// Squeezed uses `leftSide`.
void drawEye(Canvas& canvas, Vec2 at, float r, BombFace face, bool ghost, bool simple, bool leftSide) {
    const float ew = r * 0.23f;
    const float eh = r * 0.30f;
    const Color ink = palette::kOutline;
    if (simple) {
        canvas.fill(shapes::ellipse(at, ew * 0.8f, eh * 0.9f), ink);
        canvas.fill(shapes::circle(at + Vec2{-ew * 0.25f, -eh * 0.35f}, ew * 0.3f), palette::kWhite);
        return;
    }
    switch (face) {
        case BombFace::Blink:
            canvas.fill(shapes::arc(at + Vec2{0.0f, -eh * 0.3f}, ew * 0.95f, std::max(1.6f, r * 0.09f), degrees(20),
                                    degrees(160)),
                        ink);
            return;
        case BombFace::Squeezed: {
            const float s = ew * 0.9f;
            const float t = std::max(1.6f, r * 0.09f);
            // Mirrors the chevron so that both tips point at the middle of the face.
            const float dir = leftSide ? 1.0f : -1.0f;
            canvas.fill(shapes::line(at + Vec2{-s * dir, -s}, at + Vec2{s * dir, 0.0f}, t) |
                            shapes::line(at + Vec2{s * dir, 0.0f}, at + Vec2{-s * dir, s}, t),
                        ink);
            return;
        }
        case BombFace::Alarmed:
        case BombFace::Happy: break;
    }
    const float grow = face == BombFace::Alarmed ? 1.2f : 1.0f;
    if (ghost) {
        canvas.fill(shapes::ellipse(at, ew * 0.85f * grow, eh * grow), hex(0x3a3560));
        canvas.fill(shapes::circle(at + Vec2{-ew * 0.2f, -eh * 0.4f}, ew * 0.32f), palette::kWhite);
        return;
    }
    const Shape white = shapes::ellipse(at, ew * grow, eh * grow);
    canvas.fill(white.grown(std::max(1.0f, r * 0.05f)), ink);
    canvas.fill(white, palette::kWhite);
    const float pupil = face == BombFace::Alarmed ? ew * 0.38f : ew * 0.58f;
    const Vec2 look = at + Vec2{ew * 0.28f, eh * 0.12f};
    canvas.fill(shapes::circle(look, pupil) & white, ink);
    canvas.fill(shapes::circle(look + Vec2{-pupil * 0.35f, -pupil * 0.4f}, pupil * 0.38f), palette::kWhite);
}

}  // namespace

Color bombBodyColor(BombKind kind) {
    switch (kind) {
        case BombKind::Plain: return hex(0x3d4566);
        case BombKind::Ghost: return hex(0xf2f5ff);
        case BombKind::Green: return hex(0x55c23a);
        case BombKind::Purple: return hex(0x8d52d6);
    }
    // Reached only by a value outside the enumerators, which gets the plain colour.
    return hex(0x3d4566);
}

void drawBomb(Canvas& canvas, const BombPose& pose) {
    const Vec2 c = pose.centre;
    const float r = pose.radius;
    const float line = std::max(1.5f, r * 0.12f);
    const bool ghost = pose.kind == BombKind::Ghost;

    // The fuse: a cap on the upper right and a curled cord ending in a spark.
    const Vec2 capAt = c + Vec2{r * 0.62f, -r * 0.80f};
    // The cap's centre lies 1.01r from the body's, about 38 degrees right of straight up, so the
    // same turn lines it up with the radius and seats it across the edge.
    const Shape cap =
        shapes::rect(Box::around(capAt, r * 0.26f, r * 0.2f), r * 0.06f).rotatedAbout(capAt, degrees(38.0f));
    const Vec2 f0 = capAt + Vec2{r * 0.12f, -r * 0.14f};
    const Vec2 f1 = f0 + Vec2{r * 0.05f, -r * 0.34f};
    const Vec2 f2 = f1 + Vec2{r * 0.32f, -r * 0.12f};
    const Shape fuse = shapes::polyline({f0, f1, f2}, std::max(1.4f, r * 0.1f));
    canvas.fill(fuse.grown(line * 0.6f), palette::kOutline);
    canvas.fill(fuse, hex(0xd8b27a));

    const Shape body = ghost ? ghostBody(c, r) : shapes::circle(c, r);
    Color base = bombBodyColor(pose.kind);
    // Even at full heat 15% of the kind's own colour remains.
    base = mix(base, hex(0xff4a22), clamp01(pose.heat) * 0.85f);
    if (pose.heat > 0.0f)
        drawGlow(canvas, body.grown(r * 0.25f * pose.heat), static_cast<int>(r * 0.5f),
                 hex(0xffb030, 0.6f * pose.heat));

    // The ghost is painted opaque on its own layer and faded as a whole, so body and outline turn
    // translucent together. Fading the main canvas would also weaken the fuse and glow already on
    // it.
    if (ghost) {
        Canvas layer(canvas.width(), canvas.height());
        drawCartoon(layer, body, base, CartoonStyle{line, hex(0x6a6f9a), 0.18f, 0.7f, 0.0f});
        layer.fade(0.82f);
        canvas.draw(layer, 0, 0);
    } else {
        drawCartoon(canvas, body, base, CartoonStyle{line, palette::kOutline, 0.3f, 0.55f, 0.2f});
    }
    drawCartoon(canvas, cap, hex(0x9aa3b8), CartoonStyle{line * 0.8f, palette::kOutline, 0.2f, 0.0f, 0.2f});

    // Spark at the end of the fuse.
    if (pose.sparkSize > 0.0f) {
        // With the default pose the fuse ends near (55.3, 7.6) and s is 5.9, so the star's tips
        // reach 7.35 pixels, just inside a 64-pixel picture. A larger radius or spark needs more
        // room.
        const float s = r * 0.28f * pose.sparkSize;
        drawGlow(canvas, shapes::circle(f2, s * 0.9f), static_cast<int>(std::max(2.0f, s)), hex(0xffd040, 0.8f));
        canvas.fill(shapes::star(f2, s * 1.25f, s * 0.5f, 5, degrees(12.0f)), hex(0xffc020));
        canvas.fill(shapes::circle(f2, s * 0.45f), hex(0xfff6c0));
    }

    // Face, looking a little to the right where the ground usually is.
    const float eyeY = pose.markSlots ? c.y - r * 0.2f : c.y - r * 0.08f;
    const Vec2 leftEye{c.x - r * 0.33f, eyeY};
    const Vec2 rightEye{c.x + r * 0.27f, eyeY};
    drawEye(canvas, leftEye, r, pose.face, ghost, pose.simpleFace, true);
    drawEye(canvas, rightEye, r, pose.face, ghost, pose.simpleFace, false);
    if (!pose.simpleFace) {
        const Color cheek = ghost ? hex(0xff9ab8, 0.5f) : hex(0xff8a9a, 0.45f);
        canvas.fill(shapes::ellipse({leftEye.x - r * 0.12f, eyeY + r * 0.32f}, r * 0.13f, r * 0.08f), cheek);
        canvas.fill(shapes::ellipse({rightEye.x + r * 0.14f, eyeY + r * 0.32f}, r * 0.13f, r * 0.08f), cheek);
        const Vec2 mouth{c.x - r * 0.02f, eyeY + r * 0.26f};
        const float mouthLine = std::max(1.3f, r * 0.085f);
        const Color ink = ghost ? hex(0x3a3560) : palette::kOutline;
        // Blink keeps the smile, so a blinking bomb differs from a happy one only in its eyes.
        if (pose.face == BombFace::Alarmed || pose.face == BombFace::Squeezed) {
            canvas.fill(shapes::ellipse(mouth + Vec2{0.0f, r * 0.06f}, r * 0.11f, r * 0.13f), ink);
        } else {
            canvas.fill(shapes::arc(mouth, r * 0.14f, mouthLine, degrees(20.0f), degrees(160.0f)), ink);
        }
    }
    // The eyes were raised from 0.08r to 0.2r above the centre to make room: the smile now ends
    // near 0.24r below it, clear of the slots' top at 0.38r.
    if (pose.markSlots) {
        for (int i = 0; i < 3; ++i) {
            // The middle slot hangs 0.1r lower, so the row follows the round belly.
            const Vec2 at{c.x + (static_cast<float>(i) - 1.0f) * r * 0.42f, c.y + r * (i == 1 ? 0.62f : 0.52f)};
            canvas.fill(shapes::circle(at, r * 0.14f), hex(0x3a1a66, 0.55f));
            canvas.fill(shapes::circle(at + Vec2{0.0f, r * 0.03f}, r * 0.09f), hex(0x2a0e52, 0.5f));
        }
    }
}

}  // namespace artgen
