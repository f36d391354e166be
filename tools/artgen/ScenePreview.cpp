/*
 * Composes a level scene at full screen size once, shrinks it to the preview's width and keeps it.
 * For a level, show() copies that backdrop and draws the ground, then the decorations over it.
 * World coordinates have their origin at the picture's centre with y up, so both conversions flip
 * y.
 */
#include "ScenePreview.h"

#include "Cartoon.h"
#include "LevelDescription.h"

namespace artgen {
namespace {

constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
// With the half-height of 5 given in the header, this is 720 / 10 = 72 pixels per world unit.
constexpr float kScreenPixelsPerUnit = kScreenH / (2.0f * kViewHalfHeight);

Vec2 toScreen(float x, float y) {
    return {kScreenW * 0.5f + x * kScreenPixelsPerUnit, kScreenH * 0.5f - y * kScreenPixelsPerUnit};
}

Canvas screenBackdrop(const SceneArt& art) {
    Canvas c(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    c.draw(art.backdrop, 0, 0);
    const Vec2 floor = toScreen(0.0f, kFloorWorldY);
    // Launcher: the tips at the hook's height, the foot on the floor.
    const Vec2 hook = toScreen(kHookWorldX, kHookWorldY);
    constexpr float kTipY = 24.0f;
    // Scales the picture so that the rows from kTipY to its bottom reach from hook to floor: a
    // hook at 300, a floor at 600 and a height of 174 give 300 / 150 = 2.
    const float scale = (floor.y - hook.y) / (static_cast<float>(art.launcherBack.height()) - kTipY);
    const float lw = static_cast<float>(art.launcherBack.width()) * scale;
    const Box launcher{hook.x - lw * 0.5f, hook.y - kTipY * scale, hook.x + lw * 0.5f, floor.y + 2.0f};
    c.drawScaled(art.launcherBack, launcher);
    // The bomb goes between the launcher's back and front layers, so the front covers it.
    const float bombSide = 0.9f * kScreenPixelsPerUnit;
    c.drawScaled(art.bomb, Box::around(hook + Vec2{0.0f, 4.0f}, bombSide * 0.5f, bombSide * 0.5f));
    c.drawScaled(art.launcherFront, launcher);
    return c;
}

}  // namespace

ScenePreview::ScenePreview(const SceneArt& art, int width) {
    const float w = static_cast<float>(width);
    const float h = w * kScreenH / kScreenW;
    backdrop_ = Canvas(width, static_cast<int>(h + 0.5f));
    backdrop_.drawScaled(screenBackdrop(art), {0.0f, 0.0f, w, h});
    pixelsPerUnit_ = kScreenPixelsPerUnit * w / kScreenW;
}

Vec2 ScenePreview::toPreview(double x, double y) const {
    return {static_cast<float>(backdrop_.width()) * 0.5f + static_cast<float>(x) * pixelsPerUnit_,
            static_cast<float>(backdrop_.height()) * 0.5f - static_cast<float>(y) * pixelsPerUnit_};
}

Canvas ScenePreview::show(const Canvas& ground, double positionX, double positionY,
                          const std::vector<PlacedDecoration>& decorations) const {
    Canvas c = backdrop_;
    // A preview 640 wide has 36 pixels per unit, so ground drawn at 50 per unit is scaled by 0.72;
    // decorations start from the same factor.
    const float groundScale = pixelsPerUnit_ / kGroundPixelsPerUnit;
    const Vec2 centre = toPreview(positionX, positionY);
    c.drawScaled(ground, Box::around(centre, static_cast<float>(ground.width()) * groundScale * 0.5f,
                                     static_cast<float>(ground.height()) * groundScale * 0.5f));
    for (const PlacedDecoration& d : decorations) {
        const Canvas& pic = d.picture.get();
        const Vec2 at = toPreview(d.x, d.y);
        const float s = groundScale * static_cast<float>(d.scale);
        // The preview's y points down, so a counter-clockwise turn is a negative angle here.
        c.drawTurned(pic, at, s * static_cast<float>(d.stretch), s, degrees(-static_cast<float>(d.turn)));
    }
    return c;
}

}  // namespace artgen
