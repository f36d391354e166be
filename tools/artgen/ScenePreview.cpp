#include "ScenePreview.h"

#include "Cartoon.h"
#include "LevelDescription.h"

namespace artgen {
namespace {

constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
constexpr float kPixelsPerUnit = kScreenH / (2.0f * kViewHalfHeight);

Vec2 toScreen(float x, float y) { return {kScreenW * 0.5f + x * kPixelsPerUnit, kScreenH * 0.5f - y * kPixelsPerUnit}; }

}  // namespace

Canvas scenePreview(const SceneArt& art, const Canvas& ground, double positionX, double positionY,
                    const std::vector<PlacedDecoration>& decorations) {
    Canvas c(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    c.draw(art.sky, 0, 0);
    const Vec2 floor = toScreen(0.0f, kFloorWorldY);
    const float sceneryTop = floor.y - static_cast<float>(art.scenery.height()) + 40.0f;
    c.drawScaled(art.scenery, {0.0f, sceneryTop, kScreenW, sceneryTop + static_cast<float>(art.scenery.height())});
    // The floor of the play area.
    c.fill(shapes::rect({-10.0f, floor.y, kScreenW + 10.0f, kScreenH + 10.0f}),
           vertical(floor.y, kScreenH, Gradient{{0.0f, hex(0x5cb83e)}, {0.08f, hex(0x3f8f2e)}, {0.1f, hex(0x8a5a34)}, {1.0f, hex(0x5e3a20)}}));
    c.fill(shapes::rect({-10.0f, floor.y - 2.0f, kScreenW + 10.0f, floor.y + 1.0f}), hex(0x24551a));

    // Launcher: the tips at the hook's height, the foot on the floor.
    const Vec2 hook = toScreen(kHookWorldX, kHookWorldY);
    constexpr float kTipY = 24.0f;
    const float scale = (floor.y - hook.y) / (static_cast<float>(art.launcherBack.height()) - kTipY);
    const float lw = static_cast<float>(art.launcherBack.width()) * scale;
    const Box launcher{hook.x - lw * 0.5f, hook.y - kTipY * scale, hook.x + lw * 0.5f, floor.y + 2.0f};
    c.drawScaled(art.launcherBack, launcher);
    const float bombSide = 0.9f * kPixelsPerUnit;
    c.drawScaled(art.bomb, Box::around(hook + Vec2{0.0f, 4.0f}, bombSide * 0.5f, bombSide * 0.5f));
    c.drawScaled(art.launcherFront, launcher);

    const float groundScale = kPixelsPerUnit / 50.0f;
    const Vec2 centre = toScreen(static_cast<float>(positionX), static_cast<float>(positionY));
    const float gw = static_cast<float>(ground.width()) * groundScale;
    const float gh = static_cast<float>(ground.height()) * groundScale;
    c.drawScaled(ground, Box::around(centre, gw * 0.5f, gh * 0.5f));
    for (const PlacedDecoration& d : decorations) {
        const Canvas& pic = d.picture.get();
        const Vec2 at = toScreen(static_cast<float>(d.x), static_cast<float>(d.y));
        const float s = groundScale * static_cast<float>(d.scale);
        c.drawScaled(pic, Box::around(at, static_cast<float>(pic.width()) * s * 0.5f, static_cast<float>(pic.height()) * s * 0.5f));
    }
    return c;
}

}  // namespace artgen
