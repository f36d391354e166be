#include "scenes/SkyAndScenery.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "scenes/ArtSprites.h"
#include "scenes/LevelSceneLayout.h"

namespace zb {

namespace {

namespace layout = level_layout;
using engine::GameObject;
using engine::Vec2;

constexpr engine::Color kSkyColour{0.53f, 0.78f, 0.95f, 1.f};
constexpr int kSkyOrder = -100;
constexpr int kSceneryOrder = -90;

// A large picture drawn as tiles of at most 640x360 pixels: SDL's software
// renderer (the headless display) fails on single textured quads much
// larger than that.
void TiledPicture(engine::Runtime& runtime, const std::string& name, Vec2 centre, const std::string& art,
                  float pixelsPerUnit, int order) {
    const std::shared_ptr<engine::Sprite> whole = ArtSprite(runtime, art, pixelsPerUnit);
    if (!whole) return;
    constexpr float kTileWidth = 640.f, kTileHeight = 360.f;
    const engine::Rect bounds = whole->rect();
    GameObject& root = runtime.CreateObject(name);
    root.transform().SetPosition(centre);
    for (float y = 0.f; y < bounds.height; y += kTileHeight) {
        for (float x = 0.f; x < bounds.width; x += kTileWidth) {
            const engine::Rect tile{x, y, std::min(kTileWidth, bounds.width - x),
                                    std::min(kTileHeight, bounds.height - y)};
            GameObject& piece = runtime.CreateObject(name + "Tile", &root);
            const Vec2 offset{(tile.x + tile.width * 0.5f - bounds.width * 0.5f) / pixelsPerUnit,
                              (tile.y + tile.height * 0.5f - bounds.height * 0.5f) / pixelsPerUnit};
            piece.transform().SetPosition(centre + offset);
            auto& renderer = piece.AddComponent<engine::SpriteRenderer>(
                engine::Sprite::Create(whole->image(), tile, {0.5f, 0.5f}, pixelsPerUnit));
            renderer.SetSortingOrder(order);
        }
    }
}

}  // namespace

GameObject& BuildSkyAndScenery(engine::Runtime& runtime, float cameraX) {
    GameObject& camera = runtime.CreateObject("Main Camera");
    camera.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera.transform().SetPosition(Vec2{cameraX, 0.f});
    camera.AddComponent<engine::Camera>(layout::kCameraHalfHeight, kSkyColour);

    TiledPicture(runtime, "Sky", {cameraX, 0.f}, "sky", layout::kSkyPixelsPerUnit, kSkyOrder);
    // The scenery strip stands on the bottom edge of the view.
    const float sceneryHeight = 300.f / layout::kSkyPixelsPerUnit;
    TiledPicture(runtime, "Scenery", {cameraX, -layout::kCameraHalfHeight + sceneryHeight * 0.5f}, "scenery",
                 layout::kSkyPixelsPerUnit, kSceneryOrder);
    return camera;
}

}  // namespace zb
