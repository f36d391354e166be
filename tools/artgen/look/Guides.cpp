// Illustrations of the guide pages: pull the bomb back, aim, destroy 90 % of
// the ground, earn up to three stars; and one per special bomb: steer the
// ghost bomb, split the green bomb, drop minis from the purple bomb.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Cartoon.h"
#include "Font.h"
#include "look/BombPainter.h"
#include "look/Lettering.h"
#include "look/Look.h"
#include "look/StarShape.h"

namespace artgen {
namespace {

// The guide pages share this size, and their scenes are laid out in fixed pixels for it, so a
// change here means moving the scenes as well.
constexpr int kWidth = 512;
constexpr int kHeight = 320;

// A cartoon glove with the index finger pointing up-left, wrist at lower right.
Shape hand(Vec2 at, float angle) {
    // `at` is the middle of the palm and also the pivot of the turn. The fingertip lies about 44
    // pixels above it before turning, so callers place the palm and the finger points to somewhere
    // else.
    const Shape palm = shapes::rect(Box::around(at, 22.0f, 19.0f), 13.0f);
    const Shape finger = shapes::line(at + Vec2{-12.0f, -12.0f}, at + Vec2{-14.0f, -44.0f}, 13.0f);
    Shape knuckles;
    for (int i = 0; i < 3; ++i)
        knuckles = knuckles | shapes::circle(at + Vec2{-2.0f + static_cast<float>(i) * 10.0f, -14.0f}, 7.0f);
    const Shape thumb = shapes::line(at + Vec2{-18.0f, 6.0f}, at + Vec2{-30.0f, -4.0f}, 11.0f);
    const Shape cuff = shapes::rect(Box::around(at + Vec2{14.0f, 22.0f}, 16.0f, 9.0f), 5.0f)
                           .rotatedAbout(at + Vec2{14.0f, 22.0f}, degrees(-35.0f));
    // Joining the parts before turning keeps them aligned and lets drawHand give the glove a
    // single outline and a single shadow.
    return (palm | finger | knuckles | thumb | cuff).rotatedAbout(at, angle);
}

void drawHand(Canvas& c, Vec2 at, float angle) {
    const Shape h = hand(at, angle);
    drawSoftShadow(c, h, {4.0f, 6.0f}, 6);
    drawCartoon(c, h, hex(0xffffff), CartoonStyle{3.5f, palette::kOutline, 0.18f, 0.0f, 0.0f});
}

// A dashed arrow from `from` to `to` with its head at `to`.
void drawDashedArrow(Canvas& c, Vec2 from, Vec2 to, float width, Color color) {
    // The two points must differ, since the direction is found by dividing by their distance.
    const Vec2 d = to - from;
    const float len = length(d);
    const Vec2 dir = d * (1.0f / len);
    const Vec2 side{-dir.y, dir.x};
    const float headLength = width * 4.0f;
    const Vec2 headBase = to - dir * headLength;
    const Shape head =
        shapes::polygon({to, headBase + side * (width * 2.2f), headBase - side * (width * 2.2f)}).grown(1.5f);
    Shape dashes;
    const float dash = width * 2.6f;
    const float gap = width * 1.8f;
    // Stops half a gap before the head so that no tiny stub is left there, and the min trims a
    // dash that would run into the head. With width 6 and length 100 the head takes 24, a dash
    // 15.6 and a gap 10.8, so dashes start at 0, 26.4 and 52.8.
    for (float s = 0.0f; s < len - headLength - gap * 0.5f; s += dash + gap)
        dashes = dashes | shapes::line(from + dir * s, from + dir * std::min(s + dash, len - headLength), width);
    // Dashes and head share one outline pass before the colour goes on, so the outline of one part
    // never covers the fill of another.
    const Shape arrow = dashes | head;
    c.fill(arrow.grown(2.5f), palette::kOutline);
    c.fill(arrow, color);
}

void drawLauncherStub(Canvas& c, Vec2 hookAt) {
    // A small launcher: two prongs on a trunk, the hook between the tips.
    const CartoonStyle wood{3.0f, palette::kOutline, 0.25f, 0.0f, 0.15f};
    // The prong tips sit 26 pixels to either side of the hook and 4 below it. drawBands starts its
    // bands at the same offsets, so the two must change together.
    const Shape frame = shapes::line(hookAt + Vec2{0.0f, 120.0f}, hookAt + Vec2{0.0f, 60.0f}, 18.0f) |
                        shapes::line(hookAt + Vec2{0.0f, 62.0f}, hookAt + Vec2{-26.0f, 4.0f}, 14.0f) |
                        shapes::line(hookAt + Vec2{0.0f, 62.0f}, hookAt + Vec2{26.0f, 4.0f}, 14.0f);
    drawCartoon(c, frame, palette::kWood, wood);
}

// Both bands end at the bomb's centre. Callers draw the bomb afterwards, which hides where they
// meet.
void drawBands(Canvas& c, Vec2 hookAt, Vec2 bomb) {
    for (const float side : {-26.0f, 26.0f}) {
        const Shape band = shapes::line(hookAt + Vec2{side, 4.0f}, bomb, 5.0f);
        c.fill(band.grown(2.0f), palette::kOutline);
        c.fill(band, hex(0x9a3a28));
    }
}

Canvas pull() {
    Canvas c(kWidth, kHeight);
    const Vec2 hookAt{250.0f, 110.0f};
    // The bomb lies 80 left of and 80 below the hook, so the pull is an even diagonal and the
    // golden arrow can leave to the upper right.
    const Vec2 bomb{170.0f, 190.0f};
    drawLauncherStub(c, hookAt);
    drawBands(c, hookAt, bomb);
    BombPose pose;
    pose.centre = bomb;
    pose.radius = 30.0f;
    drawBomb(c, pose);
    // Pull back and down, beside the bands ...
    drawDashedArrow(c, hookAt + Vec2{-70.0f, -40.0f}, bomb + Vec2{-62.0f, -28.0f}, 6.0f, hex(0xffffff));
    drawHand(c, bomb + Vec2{52.0f, 62.0f}, degrees(10.0f));
    // ... and the bomb flies the other way.
    drawDashedArrow(c, hookAt + Vec2{24.0f, -16.0f}, {470.0f, 36.0f}, 6.0f, palette::kGold);
    return c;
}

Canvas aim() {
    Canvas c(kWidth, kHeight);
    const Vec2 hookAt{140.0f, 150.0f};
    const Vec2 bomb{100.0f, 200.0f};
    drawLauncherStub(c, hookAt);
    drawBands(c, hookAt, bomb);
    // The aiming arrow, pointing away from the pull.
    const float angle = std::atan2(hookAt.y - bomb.y, hookAt.x - bomb.x);
    // The direction from bomb to hook is (40, -50), which puts the tip 150 pixels beyond the hook
    // at about (234, 33).
    const Vec2 tip = hookAt + Vec2{std::cos(angle), std::sin(angle)} * 150.0f;
    // The shaft ends 24 pixels before the tip while the head begins 36 before it. This overlap of
    // 12 lets the union below form one arrow without a seam.
    const Shape shaft = shapes::line(hookAt, tip - Vec2{std::cos(angle), std::sin(angle)} * 24.0f, 14.0f);
    const Vec2 side{-std::sin(angle), std::cos(angle)};
    const Vec2 back = tip - Vec2{std::cos(angle), std::sin(angle)} * 36.0f;
    const Shape head = shapes::polygon({tip, back + side * 24.0f, back - side * 24.0f}).grown(2.0f);
    drawCartoon(c, shaft | head, linear(hookAt, tip, Gradient{{0.0f, hex(0xff8a1a)}, {1.0f, hex(0xfff06a)}}),
                CartoonStyle{3.5f, palette::kOutline, 0.15f, 0.0f, 0.0f});
    BombPose pose;
    pose.centre = bomb;
    pose.radius = 30.0f;
    drawBomb(c, pose);
    // A curved flight path towards a piece of ground.
    for (int i = 0; i < 9; ++i) {
        const float t = 0.15f + static_cast<float>(i) * 0.1f;
        // A straight line from the tip to (440, 200) with a sine hump of up to 80 pixels on top of
        // it. t runs from 0.15 to 0.95, which keeps the first dot clear of the arrowhead and ends
        // near (430, 179), above the ground's top edge at 220.
        const Vec2 p{lerp(tip.x, 440.0f, t), tip.y - 80.0f * std::sin(t * kPi) + (200.0f - tip.y) * t};
        c.fill(shapes::circle(p, 6.0f), palette::kOutline);
        c.fill(shapes::circle(p, 4.0f), hex(0xffffff));
    }
    const Shape ground = shapes::rect({400.0f, 220.0f, 500.0f, 300.0f}, 10.0f);
    drawCartoon(c, ground, hex(0x9a6a40), CartoonStyle{3.0f, hex(0x3e2414), 0.25f, 0.0f, 0.0f});
    // Clipped to the ground so that the grass follows its rounded upper corners.
    c.fill(shapes::rect({400.0f, 220.0f, 500.0f, 232.0f}, 8.0f) & ground, hex(0x6cc83e));
    return c;
}

Canvas goal(const Font* font) {
    Canvas c(kWidth, kHeight);
    // A ground with blast holes ...
    const Shape ground = shapes::rect({70.0f, 40.0f, 290.0f, 180.0f}, 18.0f) - shapes::circle({120.0f, 80.0f}, 44.0f) -
                         shapes::circle({210.0f, 120.0f}, 50.0f) - shapes::circle({270.0f, 60.0f}, 40.0f) -
                         shapes::circle({110.0f, 165.0f}, 36.0f);
    drawCartoon(c, ground, hex(0x9a6a40), CartoonStyle{3.0f, hex(0x3e2414), 0.25f, 0.0f, 0.0f});
    // ... and the destroy indicator at 90 %.
    const Shape frame = shapes::rect({40.0f, 220.0f, 472.0f, 262.0f}, 20.0f);
    c.fill(frame.grown(3.0f), palette::kOutline);
    c.fill(frame, hex(0xfff6e0));
    const Shape window = shapes::rect({48.0f, 228.0f, 464.0f, 254.0f}, 13.0f);
    c.fill(window, hex(0x2a2048));
    // 416 is the inner width of the window, 464 minus 48, so the filled part ends at 422.4. The
    // same expression places the pointer below, and the shine ends 8 pixels earlier; a different
    // percentage has to go into all three and into the lettering.
    const Shape filled = shapes::rect({48.0f, 228.0f, 48.0f + 416.0f * 0.9f, 254.0f}, 13.0f);
    // The gradient spans the whole window and not just the filled part, so each position keeps the
    // colour it would have in a full bar.
    c.fill(filled, linear({48.0f, 0.0f}, {464.0f, 0.0f},
                          Gradient{{0.0f, hex(0xff3030)}, {0.7f, hex(0xffeb04)}, {1.0f, hex(0x30e030)}}));
    c.fill(shapes::rect({58.0f, 231.0f, 40.0f + 416.0f * 0.9f, 238.0f}, 3.0f), hex(0xffffff, 0.45f));
    const float mark = 48.0f + 416.0f * 0.9f;
    c.fill(shapes::polygon({{mark, 214.0f}, {mark - 10.0f, 198.0f}, {mark + 10.0f, 198.0f}}).grown(2.5f),
           palette::kOutline);
    c.fill(shapes::polygon({{mark, 214.0f}, {mark - 10.0f, 198.0f}, {mark + 10.0f, 198.0f}}), palette::kGold);
    LetteringStyle style;
    style.height = 58.0f;
    style.outline = 6.0f;
    style.top = hex(0xc8ff7a);
    style.bottom = hex(0x3fb52e);
    drawLettering(c, font, "90%", {400.0f, 120.0f}, style);
    return c;
}

Canvas stars(const Font* font) {
    Canvas c(kWidth, kHeight);
    const char* labels[3] = {"90%", "95%", "100%"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at 106, 256 and 406, which puts the middle star on the centre line of
        // the page. It also stands 20 pixels higher and is larger than its neighbours.
        const Vec2 at{106.0f + static_cast<float>(i) * 150.0f, i == 1 ? 120.0f : 140.0f};
        const float r = i == 1 ? 62.0f : 52.0f;
        const Shape star = rewardStar(at, r);
        drawSoftShadow(c, star, {3.0f, 5.0f}, 6);
        drawCartoon(c, star,
                    vertical(at.y - r, at.y + r,
                             Gradient{{0.0f, hex(0xfff08a)}, {0.45f, palette::kGold}, {1.0f, palette::kGoldDeep}}),
                    CartoonStyle{4.0f, palette::kOutline, 0.2f, 0.65f, 0.0f});
        LetteringStyle style;
        style.height = 34.0f;
        style.outline = 5.0f;
        style.top = hex(0xffffff);
        style.bottom = hex(0xd8e4ff);
        // The label height is fixed instead of following the star, so the three labels share one
        // line although the middle star is raised.
        drawLettering(c, font, labels[i], {at.x, 262.0f}, style);
    }
    return c;
}

// A dotted flight path through the points, white dots with an outline.
void drawDots(Canvas& c, const std::vector<Vec2>& path, int count) {
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1) * static_cast<float>(path.size() - 1);
        // The whole part of t picks the segment and the rest the place within it. For 5 points and
        // 11 dots, dot 5 has t = 2 and hits the third point exactly. The last dot has t = 4, which
        // the min turns into segment 3 with f = 1, the end of the path.
        const std::size_t k = std::min(static_cast<std::size_t>(t), path.size() - 2);
        const float f = t - static_cast<float>(k);
        const Vec2 p{lerp(path[k].x, path[k + 1].x, f), lerp(path[k].y, path[k + 1].y, f)};
        c.fill(shapes::circle(p, 6.0f), palette::kOutline);
        c.fill(shapes::circle(p, 4.0f), hex(0xffffff));
    }
}

void drawGroundBlock(Canvas& c, Box box) {
    const Shape ground = shapes::rect(box, 10.0f);
    drawCartoon(c, ground, hex(0xd9b070), CartoonStyle{3.0f, hex(0x5a3a14), 0.25f, 0.0f, 0.0f});
}

void drawTapMark(Canvas& c, Vec2 at, float radius) {
    c.fill(shapes::arc(at, radius, 5.0f, 0.0f, 2.0f * kPi).grown(2.0f), palette::kOutline);
    c.fill(shapes::arc(at, radius, 5.0f, 0.0f, 2.0f * kPi), palette::kGold);
}

// Fields not set here keep their defaults: a happy face, no heat, a normal spark and no mark
// slots.
BombPose poseOf(BombKind kind, Vec2 at, float radius) {
    BombPose pose;
    pose.kind = kind;
    pose.centre = at;
    pose.radius = radius;
    return pose;
}

Canvas ghost() {
    Canvas c(kWidth, kHeight);
    // The throw would fall short (faint path); the finger's drag bends it up onto the tower.
    drawGroundBlock(c, {400.0f, 90.0f, 480.0f, 290.0f});
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        // Starts at (40, 230) like the dotted path, but comes down to about (330, 222), short of
        // the tower's left side at x = 400.
        const Vec2 p{lerp(40.0f, 330.0f, t), 230.0f - 150.0f * std::sin(t * kPi * 0.8f) + 80.0f * t * t};
        c.fill(shapes::circle(p, 4.0f), hex(0xffffff, 0.35f));
    }
    drawDots(c, {{40.0f, 230.0f}, {120.0f, 110.0f}, {230.0f, 60.0f}, {330.0f, 80.0f}, {390.0f, 140.0f}}, 11);
    // Sits on the third point of the dotted path and is drawn after it, so the bomb covers the dot
    // there.
    drawBomb(c, poseOf(BombKind::Ghost, {230.0f, 60.0f}, 30.0f));
    drawDashedArrow(c, {170.0f, 250.0f}, {300.0f, 190.0f}, 6.0f, palette::kGold);
    drawHand(c, {330.0f, 250.0f}, degrees(40.0f));
    return c;
}

Canvas green() {
    Canvas c(kWidth, kHeight);
    // The tap splits the bomb in three minis that stick to the ground ...
    drawGroundBlock(c, {300.0f, 210.0f, 500.0f, 300.0f});
    drawDots(c, {{30.0f, 250.0f}, {110.0f, 120.0f}, {190.0f, 90.0f}}, 6);
    // Ring, bomb and the end of the dotted path share the point (190, 90), so the tap clearly
    // belongs to the bomb. Move them together.
    drawTapMark(c, {190.0f, 90.0f}, 44.0f);
    drawBomb(c, poseOf(BombKind::Green, {190.0f, 90.0f}, 28.0f));
    // With radius 15 these minis reach 3 to 5 pixels below the ground's top edge at 210, which
    // makes them look stuck to it.
    const Vec2 stuck[3] = {{330.0f, 200.0f}, {395.0f, 198.0f}, {460.0f, 200.0f}};
    for (const Vec2& at : stuck) {
        drawDashedArrow(c, {225.0f, 100.0f}, at + Vec2{-14.0f, -16.0f}, 4.0f, hex(0xffffff));
        BombPose mini = poseOf(BombKind::Green, at, 15.0f);
        mini.simpleFace = true;
        drawBomb(c, mini);
    }
    // ... and the next blast sets them all off together.
    for (const Vec2& at : stuck)
        c.fill(shapes::star(at + Vec2{0.0f, -40.0f}, 14.0f, 6.0f, 6).grown(1.5f), palette::kOutline);
    // Repeats the star of the outline loop without the growth; the two calls must keep the same
    // centre and radii, or the rim becomes uneven.
    for (const Vec2& at : stuck) c.fill(shapes::star(at + Vec2{0.0f, -40.0f}, 14.0f, 6.0f, 6), palette::kGoldDeep);
    drawHand(c, {240.0f, 150.0f}, degrees(20.0f));
    return c;
}

Canvas purple() {
    Canvas c(kWidth, kHeight);
    // High over the ground, each of up to three taps drops a mini.
    drawGroundBlock(c, {110.0f, 230.0f, 470.0f, 300.0f});
    drawDots(c, {{20.0f, 200.0f}, {120.0f, 60.0f}, {300.0f, 40.0f}, {440.0f, 90.0f}}, 12);
    // One x per tap: arrow, mini and tap mark use the same value and so line up as a column.
    const float xs[3] = {170.0f, 260.0f, 350.0f};
    for (int i = 0; i < 3; ++i) {
        // Each mini hangs 25 pixels lower than the one to its left, at 130, 155 and 180. The arrow
        // runs on to 40 below the mini, at most 220, and so ends above the ground at 230.
        const Vec2 drop{xs[i], 130.0f + 25.0f * static_cast<float>(i)};
        drawDashedArrow(c, {xs[i], 70.0f}, drop + Vec2{0.0f, 40.0f}, 4.0f, hex(0xffffff));
        BombPose mini = poseOf(BombKind::Purple, drop, 14.0f);
        mini.simpleFace = true;
        drawBomb(c, mini);
        drawTapMark(c, {xs[i], 45.0f}, 20.0f);
    }
    drawBomb(c, poseOf(BombKind::Purple, {390.0f, 55.0f}, 28.0f));
    drawHand(c, {300.0f, 110.0f}, degrees(15.0f));
    return c;
}

}  // namespace

// The font is passed on to the goal and stars pages, the two with lettering; the other five are
// drawn from shapes alone.
ArtList paintGuides(const Font* font) {
    ArtList out;
    out.push_back({"art/guide_pull.png", pull()});
    out.push_back({"art/guide_aim.png", aim()});
    out.push_back({"art/guide_goal.png", goal(font)});
    out.push_back({"art/guide_stars.png", stars(font)});
    out.push_back({"art/guide_ghost.png", ghost()});
    out.push_back({"art/guide_green.png", green()});
    out.push_back({"art/guide_purple.png", purple()});
    return out;
}

}  // namespace artgen
