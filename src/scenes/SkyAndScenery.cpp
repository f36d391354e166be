#include "scenes/SkyAndScenery.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "scenes/LevelSceneLayout.h"
#include "scenes/WorldBackdrops.h"
#include "state/EstadoJuego.h"
#include "support/ArtSprites.h"
#include "support/SkyMotion.h"

namespace zb {

namespace {

namespace layout = level_layout;
using engine::GameObject;
using engine::Vec2;

constexpr int kBackdropOrder = -100;
constexpr int kMoverOrder = -95;

// A view pixel (x from the left, y down from the top) of a view of `view`
// pixels whose centre is world (cameraX, 0).
Vec2 WorldOfViewPixel(Vec2 pixel, Vec2 view, float cameraX) {
    const float perUnit = view.y / (2.f * layout::kCameraHalfHeight);
    return {cameraX + (pixel.x - view.x * 0.5f) / perUnit, (view.y * 0.5f - pixel.y) / perUnit};
}

void Movers(engine::Runtime& runtime, GameObject& root, const SkyRecord& sky, float cameraX) {
    const float perUnit = sky.view.y / (2.f * layout::kCameraHalfHeight);
    const float halfViewWidth = sky.view.x * 0.5f / perUnit;
    for (const SkyMover& mover : sky.movers) {
        const std::shared_ptr<engine::Sprite> sprite = ArtSprite(runtime, mover.art, perUnit);
        if (!sprite) continue;
        GameObject& object = runtime.CreateObject("SkyMover", &root);
        object.transform().SetPosition(WorldOfViewPixel(mover.position, sky.view, cameraX));
        object.AddComponent<engine::SpriteRenderer>(sprite).SetSortingOrder(kMoverOrder);
        if (mover.drift == 0.f && mover.twinkle <= 0.f) continue;
        auto& motion = object.AddComponent<SkyMotion>();
        // Out of the view on one side, back in on the other: the picture's
        // centre wraps where the whole picture is just outside the view.
        const float halfWidth = sprite->rect().width * 0.5f / perUnit;
        motion.startX = object.transform().position().x;
        motion.wrapLeft = cameraX - halfViewWidth - halfWidth;
        motion.wrapRight = cameraX + halfViewWidth + halfWidth;
        motion.drift = mover.drift / perUnit;
        motion.twinklePeriod = mover.twinkle;
        motion.twinklePhase = mover.phase;
    }
}

// The sky of `look`: a root holding its backdrop and its movers, or none
// when the look's record is missing or broken (logged).
GameObject* BuildSky(engine::Runtime& runtime, const WorldBackdrop& look, float cameraX) {
    const std::optional<SkyRecord> sky = LoadSkyRecord(runtime.resources(), look);
    if (!sky) return nullptr;
    GameObject& root = runtime.CreateObject("Sky");
    root.transform().SetPosition(Vec2{cameraX, 0.f});
    const float perUnit = sky->view.y / (2.f * layout::kCameraHalfHeight);
    if (const std::shared_ptr<engine::Sprite> backdrop = ArtSprite(runtime, sky->backdrop, perUnit)) {
        GameObject& picture = runtime.CreateObject("Backdrop", &root);
        picture.transform().SetPosition(Vec2{cameraX, 0.f});
        picture.AddComponent<engine::SpriteRenderer>(backdrop).SetSortingOrder(kBackdropOrder);
    }
    Movers(runtime, root, *sky, cameraX);
    return &root;
}

// Keeps the sky on the world the game state has chosen: when another world
// is picked, its look replaces the one shown, in the same frame.
class SkyOfChosenWorld : public engine::Component {
public:
    float cameraX = 0.f;
    const WorldBackdrop* shown = nullptr;
    engine::Ref<GameObject> sky;
    engine::Ref<engine::Camera> camera;

    void Update() override {
        const EstadoJuego* state = EstadoJuego::estadoJuego();
        if (!state) return;
        const WorldBackdrop& look = BackdropOfWorld(state->actualWorld);
        if (&look == shown) return;
        shown = &look;
        if (GameObject* old = sky.Get()) {
            // Out of the picture now; destroyed at the end of the frame.
            old->SetActive(false);
            runtime().Destroy(*old);
        }
        sky.Reset(BuildSky(runtime(), look, cameraX));
        if (engine::Camera* c = camera.Get()) c->background = look.background;
    }
};

GameObject& BuildCamera(engine::Runtime& runtime, const WorldBackdrop& look, float cameraX) {
    GameObject& camera = runtime.CreateObject("Main Camera");
    camera.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera.transform().SetPosition(Vec2{cameraX, 0.f});
    camera.AddComponent<engine::Camera>(layout::kCameraHalfHeight, look.background);
    return camera;
}

}  // namespace

GameObject& BuildSkyAndScenery(engine::Runtime& runtime, float cameraX, int world) {
    const WorldBackdrop& look = BackdropOfWorld(world);
    GameObject& camera = BuildCamera(runtime, look, cameraX);
    BuildSky(runtime, look, cameraX);
    return camera;
}

GameObject& BuildSkyOfChosenWorld(engine::Runtime& runtime, float cameraX) {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    const WorldBackdrop& look = BackdropOfWorld(state ? state->actualWorld : 1);
    GameObject& camera = BuildCamera(runtime, look, cameraX);
    auto& follow = camera.AddComponent<SkyOfChosenWorld>();
    follow.cameraX = cameraX;
    follow.shown = &look;
    follow.sky.Reset(BuildSky(runtime, look, cameraX));
    follow.camera.Reset(camera.GetComponent<engine::Camera>());
    return camera;
}

}  // namespace zb
