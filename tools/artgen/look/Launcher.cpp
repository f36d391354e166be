// The launcher: a wooden Y-shaped frame in two layers (the bomb sits between
// them), the hook ring the bomb hangs on, and a rubber-band strip.
#include <cmath>

#include "Cartoon.h"
#include "Noise.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 220;
constexpr Vec2 kFork{60.0f, 126.0f};
constexpr Vec2 kLeftTip{24.0f, 24.0f};
constexpr Vec2 kRightTip{96.0f, 24.0f};

// A branch that narrows from `fromWidth` at `from` to `toWidth` at `to`.
Shape branch(Vec2 from, Vec2 to, float fromWidth, float toWidth) {
    const Vec2 d = to - from;
    const float len = length(d);
    const Vec2 n{-d.y / len, d.x / len};
    return shapes::polygon({from + n * (fromWidth * 0.5f), to + n * (toWidth * 0.5f), to - n * (toWidth * 0.5f),
                            from - n * (fromWidth * 0.5f)}) |
           shapes::circle(to, toWidth * 0.5f) | shapes::circle(from, fromWidth * 0.5f);
}

Paint woodGrain(float darken) {
    return [darken](Vec2 p) {
        const float grain = 0.5f + 0.5f * std::sin(p.x * 0.9f + fractalNoise(p.x / 9.0f, p.y / 30.0f, 2, 5u) * 7.0f);
        Color c = mix(palette::kWood, palette::kWoodLight, grain * 0.6f);
        return shade(c, -darken);
    };
}

void drawWrap(Canvas& c, Vec2 tip, float angle) {
    // A leather wrap just below the tip, where the band is tied.
    const Vec2 at = tip + rotated(Vec2{0.0f, 16.0f}, angle);
    const Shape wrap = shapes::rect(Box::around(at, 12.0f, 6.0f), 3.0f).rotatedAbout(at, angle);
    drawCartoon(c, wrap, hex(0x7a2e22), CartoonStyle{2.5f, palette::kOutline, 0.25f, 0.0f, 0.2f});
    c.fill(shapes::line(at + rotated(Vec2{-9.0f, -1.0f}, angle), at + rotated(Vec2{9.0f, -1.0f}, angle), 1.2f),
           hex(0xc0604a));
}

Canvas back() {
    Canvas c(kWidth, kHeight);
    const Shape trunk = branch({60.0f, 214.0f}, kFork, 30.0f, 26.0f);
    const Shape arm = branch(kFork + Vec2{4.0f, 0.0f}, kRightTip, 22.0f, 17.0f);
    drawSoftShadow(c, trunk | arm, {3.0f, 3.0f}, 4);
    drawCartoon(c, trunk | arm, woodGrain(0.18f), CartoonStyle{3.0f, palette::kOutline, 0.3f, 0.0f, 0.0f});
    drawWrap(c, kRightTip, std::atan2(kRightTip.x - kFork.x, kFork.y - kRightTip.y));
    return c;
}

Canvas front() {
    Canvas c(kWidth, kHeight);
    const Shape arm = branch(kFork + Vec2{-2.0f, 6.0f}, kLeftTip, 24.0f, 17.0f);
    drawCartoon(c, arm, woodGrain(0.0f), CartoonStyle{3.0f, palette::kOutline, 0.25f, 0.35f, 0.0f});
    drawWrap(c, kLeftTip, -std::atan2(kFork.x - kLeftTip.x, kFork.y - kLeftTip.y));
    // A knot where the arm leaves the trunk.
    const Shape knot = shapes::ellipse(kFork + Vec2{-4.0f, 14.0f}, 5.0f, 3.5f);
    c.fill(knot, hex(0x6e3c1a));
    return c;
}

Canvas hook() {
    Canvas c(32, 32);
    const Shape ring = shapes::arc({16.0f, 16.0f}, 10.0f, 5.0f, 0.0f, 2.0f * kPi);
    drawCartoon(c, ring, hex(0xb9c2d4), CartoonStyle{2.0f, palette::kOutline, 0.35f, 0.0f, 0.3f});
    c.fill(shapes::arc({16.0f, 16.0f}, 10.0f, 1.4f, degrees(200.0f), degrees(280.0f)), hex(0xffffff, 0.8f));
    return c;
}

Canvas band() {
    // Tiles horizontally: no caps, outline only along the top and bottom.
    Canvas c(32, 12);
    c.fill(shapes::rect({-2.0f, 1.0f, 34.0f, 11.0f}), palette::kOutline);
    c.fill(shapes::rect({-2.0f, 2.5f, 34.0f, 9.5f}),
           vertical(2.5f, 9.5f, Gradient{{0.0f, hex(0xb0503a)}, {1.0f, hex(0x6e2418)}}));
    c.fill(shapes::rect({-2.0f, 3.5f, 34.0f, 4.8f}), hex(0xe08060, 0.7f));
    return c;
}

}  // namespace

ArtList paintLauncher() {
    ArtList out;
    out.push_back({"art/launcher_back.png", back()});
    out.push_back({"art/launcher_front.png", front()});
    out.push_back({"art/hook.png", hook()});
    out.push_back({"art/band.png", band()});
    return out;
}

}  // namespace artgen
