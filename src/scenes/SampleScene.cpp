/*
 * Assembles the level scene in code. Registering hands BuildSampleScene to the scene manager,
 * which runs it at each load. A build creates the world objects step by step and gathers
 * references to many of them in one local LevelSceneObjects, which the helpers fill as they go.
 * Near the end that record is moved into the GameController, so whatever fills it has to run
 * before the hand-over. The camera's shake comes last because it needs the finished canvas.
 */
#include "scenes/SampleScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "bombs/BombTuning.h"
#include "bombs/CameraShake.h"
#include "bombs/SceneTags.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/ColliderPointerRouter.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "level/CrumbPulse.h"
#include "level/GameController.h"
#include "level/LevelSceneObjects.h"
#include "level/ShotTrail.h"
#include "scenes/LevelRunTape.h"
#include "scenes/LevelSceneCanvas.h"
#include "scenes/LevelSceneLayout.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SkyAndScenery.h"
#include "scenes/templates/BombTemplates.h"
#include "scenes/templates/LevelTemplates.h"
#include "scenes/templates/MiniBombTemplates.h"
#include "scenes/templates/PowerTemplates.h"
#include "services/InAppReviewController.h"
#include "state/EstadoJuego.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

namespace layout = level_layout;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Sorting orders of the world drawing, back to front.
constexpr int kLauncherBackOrder = 2;
constexpr int kBandOrder = 3;
constexpr int kHookOrder = 4;
constexpr int kLauncherFrontOrder = 20;
constexpr int kShotTrailOrder = 7;  // under the flying bomb's own trail
constexpr int kCrumbGlowOrder = 2;  // over the ground and its decorations, under its stars
constexpr float kCrumbGlowPixelsPerUnit = 32.f;

// Takes the bare name of a sound and adds folder and ending: "woosh" is loaded from
// audio/woosh.wav.
std::shared_ptr<const engine::AudioClip> Clip(engine::Runtime& runtime, const std::string& name) {
    return runtime.System<engine::AudioSystem>().LoadClip("audio/" + name + ".wav");
}

// The position is in world units even when there is a parent; a null parent makes a root object. A
// higher pixelsPerUnit draws the art smaller: 64 pixels at 32 per unit span 2 units, before any
// scale inherited from the parent.
GameObject& Picture(engine::Runtime& runtime, const std::string& name, GameObject* parent, Vec2 world,
                    const std::string& art, float pixelsPerUnit, int order) {
    GameObject& object = runtime.CreateObject(name, parent);
    object.transform().SetPosition(world);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, art, pixelsPerUnit));
    renderer.SetSortingOrder(order);
    return object;
}

// Explosions shake the camera a little, for half a second.
constexpr float kShakeDuration = 0.5f;
constexpr float kShakeAmount = 0.08f;

// Starts as a straight line from the anchor to the resting hook. The returned reference is what
// Launcher stores, so that the ends can be moved later.
engine::LineRenderer& Band(engine::Runtime& runtime, const std::string& name, Vec2 anchor) {
    GameObject& object = runtime.CreateObject(name);
    object.transform().SetPosition(anchor);
    auto& band = object.AddComponent<engine::LineRenderer>();
    band.SetPositions({Vec3{anchor}, Vec3{layout::kHook}});
    band.SetWidth(layout::kBandWidth, layout::kBandWidth);
    band.SetColor({0.36f, 0.16f, 0.1f, 1.f});
    band.SetSortingOrder(kBandOrder);
    return band;
}

// The launcher, the hook with its body, the pull marker, the queue slots and
// the rubber bands.
void Launcher(engine::Runtime& runtime, GameObject& baseGame, LevelSceneObjects& objects) {
    // The two halves use the same position and scale but orders 2 and 20. What is sorted between
    // them, such as the bands at 3 and the hook at 4, appears to sit inside the launcher.
    Picture(runtime, "LauncherBack", nullptr, layout::kLauncher, "launcher_back", layout::kLauncherPixelsPerUnit,
            kLauncherBackOrder);
    Picture(runtime, "LauncherFront", nullptr, layout::kLauncher, "launcher_front", layout::kLauncherPixelsPerUnit,
            kLauncherFrontOrder);

    // Under baseGame like the bombs, so that their local positions compare.
    GameObject& hook = runtime.CreateObject("Hook", &baseGame);
    // Tags are set here for the hook and the pull marker, so they can be looked up without a
    // reference: neither is stored in `objects`.
    hook.SetTag(tags::kHook);
    hook.transform().SetPosition(layout::kHook);
    hook.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    constexpr float kHookWorldSize = 0.32f;
    // The hook inherits baseGame's scale, so that scale is multiplied into the pixels per unit to
    // cancel it. With scale s, a picture 32 pixels wide is 0.32 / s units wide locally, and 0.32
    // again in the world.
    auto& hookPicture = hook.AddComponent<engine::SpriteRenderer>(
        ArtSprite(runtime, "hook", 32.f * layout::kBaseGameScale / kHookWorldSize));
    hookPicture.SetSortingOrder(kHookOrder);

    GameObject& maxPoint = runtime.CreateObject("MaxPoint", &baseGame);
    maxPoint.SetTag(tags::kMaxPoint);
    // Straight below the resting hook, at the distance kPullReach.
    maxPoint.transform().SetPosition(Vec2{layout::kHook.x, layout::kHook.y - layout::kPullReach});

    // bombPositions keeps the order of kSlots, so index i means the same slot in both, and the
    // object is named after it.
    for (size_t i = 0; i < layout::kSlots.size(); ++i) {
        GameObject& slot = runtime.CreateObject("BombPosition" + std::to_string(i), &baseGame);
        slot.transform().SetPosition(layout::kSlots[i]);
        objects.bombPositions.emplace_back(&slot);
    }

    objects.rightHang.Reset(&Band(runtime, "RightHang", layout::kRightBandAnchor));
    objects.leftHang.Reset(&Band(runtime, "LeftHang", layout::kLeftBandAnchor));
}

// A small soft white disc, drawn faint: one dot of the last shot's path.
std::shared_ptr<const engine::Sprite> TrailDot() {
    // 16 pixels across 0.16 world units come to 100 pixels per unit, the value passed to
    // Sprite::Create below.
    constexpr int kSide = 16;
    constexpr float kWorldDiameter = 0.16f;
    auto image = std::make_shared<engine::Image>(kSide, kSide);
    // 7.5 for a side of 16: the centre falls between pixels 7 and 8, which keeps the disc
    // symmetrical.
    const float centre = (kSide - 1) * 0.5f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distance from the centre as a fraction of the radius, 8 pixels. Up to two thirds of
            // it the alpha is clamped to 1; beyond that it falls to 0 at the edge. Pixel (0, 7)
            // has d of about 0.94 and gets alpha 46 of 255. A corner has d of about 1.33, where
            // the clamp is essential: a negative value must not reach the cast to uint8_t.
            const float d = Vec2{x - centre, y - centre}.Length() / (kSide * 0.5f);
            const float alpha = std::clamp((1.f - d) * 3.f, 0.f, 1.f);  // solid inside, a soft rim
            image->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(alpha * 255.f)});
        }
    }
    return engine::Sprite::Create(std::move(image), kSide / kWorldDiameter);
}

void LastShotTrail(engine::Runtime& runtime) {
    GameObject& object = runtime.CreateObject("LastShotTrail");
    auto& trail = object.AddComponent<ShotTrail>();
    trail.dotSprite = TrailDot();
    trail.sortingOrder = kShotTrailOrder;
}

// After 90 %, a soft glow breathing over what is left of the ground.
void CrumbGlows(engine::Runtime& runtime) {
    GameObject& object = runtime.CreateObject("CrumbPulse");
    auto& pulse = object.AddComponent<CrumbPulse>();
    pulse.glowSprite = ArtSprite(runtime, "spark", kCrumbGlowPixelsPerUnit);
    pulse.sortingOrder = kCrumbGlowOrder;
}

void Sounds(engine::Runtime& runtime, LevelSceneObjects& objects) {
    objects.woosh = Clip(runtime, "woosh");
    objects.wowSfx = Clip(runtime, "wow");
    objects.goodSfx = Clip(runtime, "good");
    objects.perfectSfx = Clip(runtime, "perfect");
    objects.perfectSfx2 = Clip(runtime, "perfect_sparkle");
    objects.explosionSfx = Clip(runtime, "explosion");
    objects.wooHoo = Clip(runtime, "woohoo");
    objects.starSfx = Clip(runtime, "star");
}

}  // namespace

// Builds nothing yet. The bomb templates have to be registered before the first build, because
// BuildSampleScene leaves out a bomb whose template it can't find.
void RegisterSampleScene(engine::Runtime& runtime) {
    RegisterBombTemplates(runtime);
    InstallLevelBuilder(runtime);
    runtime.scenes().Register(kSampleSceneName, BuildSampleScene);
}

void BuildSampleScene(engine::Runtime& runtime) {
    // Comes first because the game state is read right after it, here and for the choice of sky.
    EnsureLongLivedObjects(runtime);
    if (const EstadoJuego* state = EstadoJuego::estadoJuego())
        LevelRunTape::Of(runtime).OnLevelSceneBuilding(state->actualWorld, state->actualLevel);
    DefineMiniBombLayers(runtime);
    // The hooked bomb is pressed and pulled through its collider.
    runtime.System<engine::ColliderPointerRouter>();

    // Without a game state the scene still builds, with the look of world 1.
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    GameObject& camera = BuildSkyAndScenery(runtime, 0.f, state ? state->actualWorld : 1);

    GameObject& controllerObject = runtime.CreateObject("GameController");
    // Created early because the canvas is built against it, but it receives its scene objects only
    // at UseSceneObjects.
    GameController& controller = controllerObject.AddComponent<GameController>();
    LevelSceneObjects objects;
    objects.inAppReviewController.Reset(&controllerObject.AddComponent<InAppReviewController>());

    GameObject& levels = runtime.CreateObject("LevelsContainer");
    objects.levelsContainer.Reset(&levels);

    GameObject& baseGame = runtime.CreateObject("BaseGame");
    // Position and scale are set while baseGame has no children. Launcher gives the children world
    // positions, and moving or rescaling the parent afterwards would shift them.
    baseGame.transform().SetPosition(layout::kBaseGamePosition);
    baseGame.transform().SetLocalScale({layout::kBaseGameScale, layout::kBaseGameScale, 1.f});
    objects.baseGame.Reset(&baseGame);

    Launcher(runtime, baseGame, objects);
    LastShotTrail(runtime);
    CrumbGlows(runtime);

    GameObject& explosions = runtime.CreateObject("ExplosionsContainer");
    explosions.SetTag(tags::kExplosionsContainer);
    // Both pools are filled during the build, so their objects exist before the first shot.
    FillExplosionPool(runtime, explosions, tuning::kExplosionPoolSize);
    GameObject& miniExplosions = runtime.CreateObject("MiniExplosionsContainer");
    FillMiniExplosionPool(runtime, miniExplosions, tuning::kMiniExplosionPoolSize);
    objects.miniExplosionsContainer.Reset(&miniExplosions);
    AddBombPowers(controllerObject);

    // Keeps the order of the names but skips those without a template. The list can therefore be
    // shorter than BombTemplateNames, and an index into one need not fit the other.
    for (const std::string& name : BombTemplateNames()) {
        if (const engine::Template* t = FindBombTemplate(runtime, name)) objects.bombsPrefabs.push_back(*t);
    }

    Sounds(runtime, objects);
    GameObject& canvas = BuildLevelCanvas(runtime, controller, objects);
    // `objects` is moved from here and must not be read or filled afterwards. A new field has to
    // be set above this line, or the controller won't get it.
    controller.UseSceneObjects(std::move(objects));

    auto& shake = camera.AddComponent<CameraShake>();
    shake.shakeDuration = kShakeDuration;
    shake.shakeAmount = kShakeAmount;
    shake.decreaseFactor = 1.f;
    // The shake sits on the camera but is also given the level's canvas, which is why it is set up
    // after BuildLevelCanvas.
    shake.gameCanvas.Reset(canvas.GetComponent<engine::ui::Canvas>());
}

}  // namespace zb
