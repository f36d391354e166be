/*
 * Checks level records and builds the level objects from them. InstallLevelBuilder gives the
 * runtime's LevelTemplates both functions: CheckLevelRecord parses a record, compares its bomb
 * names and inspects the ground file, and BuildLevelFromJson parses the record again, loads the
 * ground and hangs the shadow, star pool, decorations and extra bomb under the root. The check
 * only compares names, but building an extra bomb looks its template up in the resources, so
 * RegisterBombTemplates has to run before such a level is built.
 */
#include "scenes/templates/LevelTemplates.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "bombs/BombKind.h"
#include "bombs/BombTuning.h"
#include "bombs/ExtraBomb.h"
#include "bombs/GroundScript.h"
#include "bombs/LevelContent.h"
#include "bombs/LevelGround.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/templates/BombTemplates.h"
#include "state/LevelTemplates.h"
#include "support/ArtSprites.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

using engine::GameObject;

// Drawing order of a level's pieces (the launcher's back post is 2).
constexpr int kShadowOrder = -1;
constexpr int kGroundOrder = 0;
constexpr int kDecorationOrder = 1;
constexpr int kStarOrder = 3;
// One above the blast's 25, so the chips fly in front of the explosion picture.
constexpr int kDebrisOrder = 26;
constexpr int kExtraBombOrder = 5;

// World sizes of the extra bomb's pictures once shown, and how fast it falls.
constexpr float kExtraBombPictureSize = 0.8f;
constexpr float kExtraBombGlowSize = 1.5f;
constexpr float kExtraBombGravityScale = 1.f;

constexpr engine::Vec3 kShadowOffset{0.05f, -0.06f, 0.f};
constexpr engine::Color kShadowColour{0.f, 0.f, 0.f, 0.28f};
constexpr float kStarPixelsPerUnit = 96.f;  // a 48-pixel star half a unit across

// Compares with the fixed list of names, not with the registered templates, so it works before any
// are registered. The match is exact, including case.
bool KnownBomb(const std::string& name) {
    const auto& names = BombTemplateNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The debris thrown out of every hole, coloured by the caller.
engine::Template DebrisTemplate(engine::Runtime& runtime) {
    engine::Template t;
    t.name = "Debris";
    t.active = false;
    const std::shared_ptr<const engine::Sprite> chip = ArtSprite(runtime, "debris", 40.f);
    // The chip sprite is fetched once and captured as a shared pointer: every debris object uses
    // the same sprite, which lives as long as the build function does.
    t.build = [chip](GameObject& root) {
        engine::ParticleSettings settings;
        settings.bursts = {{0.f, 24}};
        settings.lifetime = {0.5f, 0.9f};
        settings.speed = {1.5f, 4.5f};
        settings.direction = 90.f;
        settings.spread = 150.f;
        settings.emitRadius = 0.25f;
        settings.startSize = {0.08f, 0.18f};
        settings.endSize = 0.4f;
        settings.angularSpeed = {-360.f, 360.f};
        settings.sprite = chip;
        // Debris is not pooled as the stars are: it plays as soon as it is enabled and is
        // destroyed when done, so each hole needs a new instance.
        settings.playOnEnable = true;
        settings.destroyWhenDone = true;
        auto& particles = root.AddComponent<engine::ParticleSystem>(std::move(settings));
        particles.SetSortingOrder(kDebrisOrder);
    };
    return t;
}

// A star that pops up, turns and shrinks away, then hides itself (which
// returns it to the ground's pool).
void AddBlurredStar(GameObject& container, int index) {
    engine::Runtime& runtime = container.runtime();
    GameObject& star = runtime.CreateObject("BlurredStar" + std::to_string(index + 1), &container);
    // Starts at zero size so that an activated star does not flash at full size before the tween's
    // first step.
    star.transform().SetLocalScale({0.f, 0.f, 1.f});
    auto& renderer = star.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "blurred_star", kStarPixelsPerUnit));
    renderer.SetSortingOrder(kStarOrder);
    auto& tween = star.AddComponent<TweenyController>();
    tween.tweenyEffectsName = TweenyEffectsName::SCALE_AND_ROTATE;
    // The effect is tied to enabling, not to the start, so a pooled star plays again each time it
    // is activated.
    tween.commonEffectProps = {.loop = false, .onStart = false, .onEnable = true};
    tween.scaleEffectProps.minScale = {0.f, 0.f};
    tween.scaleEffectProps.maxScale = {1.f, 1.f};
    tween.scaleEffectProps.offsetMaxScale = 0.2f;
    tween.scaleEffectProps.speed = 3.f;
    tween.scaleEffectProps.offsetSpeed = 0.5f;
    tween.scaleEffectProps.returnToMinScale = true;
    tween.scaleEffectProps.delayToReturnToMinScale = 0.35f;
    tween.rotateEffectProps.startQuaternion = {0.f, 0.f, 0.f};
    tween.rotateEffectProps.endQuaternion = {0.f, 0.f, 180.f};
    tween.rotateEffectProps.speed = 180.f;
    // Switched off only after the tween is fully set up; from then on the star waits in the pool.
    star.SetActive(false);
}

void AddDecoration(GameObject& root, const LevelDecoration& decoration, engine::Vec2 groundCentre, int index) {
    engine::Runtime& runtime = root.runtime();
    std::string error;
    std::optional<engine::Image> picture =
        engine::Image::OpenPicture(runtime.resources().PathOf(decoration.image), &error);
    // A missing or unreadable picture costs only this decoration, and the rest of the level is
    // still built.
    if (!picture) {
        engine::Log::Error("level template '" + root.name() + "': decoration left out: " + error);
        return;
    }
    // Uses the ground's pixels per unit, so at scale 1 a decoration's pixels are as large as the
    // ground's.
    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Image>(std::move(*picture)), GroundScript::kPixelsPerUnit);
    GameObject& object = runtime.CreateObject("Decoration" + std::to_string(index + 1), &root);
    // The record gives positions in the level's frame, but the root already stands at the ground's
    // centre, so that is taken off. With the ground at (2, -1), a decoration at (3, 1) gets the
    // local position (1, 2).
    object.transform().SetLocalPosition({decoration.position - groundCentre, 0.f});
    object.transform().SetLocalRotation(decoration.rotation);
    // The stretch acts on the width alone: scale 2 with stretch 1.5 gives 3 across and 2 high.
    object.transform().SetLocalScale({decoration.scale * decoration.stretch, decoration.scale, 1.f});
    object.AddComponent<engine::SpriteRenderer>(sprite).SetSortingOrder(kDecorationOrder);
    if (!decoration.solid) return;
    // Solid decorations are the level-image objects: bombs bounce off them
    // and mini green bombs stick to them.
    object.SetLayer(runtime.System<engine::PhysicsWorld>().layers().Define(layers::kLevelImage));
    // The collider follows the outline of the picture rather than its rectangle. An outline can
    // have several paths, for instance for separate pieces, and each is copied because the
    // collider takes over its own list.
    const engine::OutlineMesh& outline = sprite->outline();
    std::vector<engine::PolygonCollider::Path> paths;
    for (size_t i = 0; i < outline.paths.size(); ++i) {
        const auto vertices = outline.PathVertices(i);
        paths.emplace_back(vertices.begin(), vertices.end());
    }
    object.AddComponent<engine::PolygonCollider>(std::move(paths)).SetBounciness(tuning::kLevelImageBounciness);
}

// The floating extra bomb: a kinematic body, the glow and one picture per
// bomb kind (named after its template), all hidden until it shows up.
void AddExtraBomb(GameObject& root, const LevelExtraBomb& extra, engine::Vec2 groundCentre) {
    engine::Runtime& runtime = root.runtime();
    // The lookup comes before any object is created, so an unknown name leaves nothing half built
    // under the root.
    const engine::Template* prefab = FindBombTemplate(runtime, extra.prefabBomb);
    if (!prefab) {
        engine::Log::Error("level template '" + root.name() + "': extra bomb left out: unknown bomb \"" +
                           extra.prefabBomb + "\"");
        return;
    }
    GameObject& object = runtime.CreateObject("ExtraBomb", &root);
    object.transform().SetLocalPosition({extra.position - groundCentre, 0.f});
    auto& body = object.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    body.SetGravityScale(kExtraBombGravityScale);
    body.SetAngularDrag(0.5f);

    // Its own scale becomes 25 times its parent's at its first frame.
    const float scene = ExtraBomb::kSceneScale;
    GameObject& glow = runtime.CreateObject("Glow", &object);
    // The pixels per unit are raised by the scene scale so that the later enlargement brings the
    // glow to its intended size. At a scale of 25 this is 128 * 25 / 1.5, about 2133; a 128-pixel
    // picture is then 0.06 units wide locally and 1.5 once scaled.
    glow.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "extra_bomb_glow", 128.f * scene / kExtraBombGlowSize))
        .SetSortingOrder(kExtraBombOrder);
    glow.SetActive(false);
    // Every kind gets a picture, not just the one this bomb gives. The sizing works as for the
    // glow: 64 * 25 / 0.8 is 2000 pixels per unit, so 64 pixels make 0.032 units, or 0.8 once
    // scaled. They are drawn one step above the glow.
    for (const BombKindFacts& facts : kBombKinds) {
        GameObject& picture = runtime.CreateObject(std::string(facts.templateName), &object);
        picture
            .AddComponent<engine::SpriteRenderer>(
                ArtSprite(runtime, "bomb_" + std::string(facts.art), 64.f * scene / kExtraBombPictureSize))
            .SetSortingOrder(kExtraBombOrder + 1);
        picture.SetActive(false);
    }

    // Added once the body, the glow and all the pictures are in place.
    auto& behaviour = object.AddComponent<ExtraBomb>();
    behaviour.activationMoment = extra.activationMoment;
    behaviour.numGiftBombs = extra.numGiftBombs;
    behaviour.prefabBomb = *prefab;
}

}  // namespace

// Stops at the first fault, so `error` names one reason even when a record has several. An empty
// bomb list passes this function's name check, and the extra bomb is checked only if the record
// has one.
bool CheckLevelRecord(const nlohmann::json& record, const engine::Resources& resources, std::string& error) {
    const std::optional<LevelContent> content = ParseLevelContent(record, error);
    if (!content) return false;
    for (const std::string& bomb : content->levelBombs) {
        if (!KnownBomb(bomb)) {
            error = "unknown bomb \"" + bomb + "\" in \"levelBombs\"";
            return false;
        }
    }
    if (content->extraBomb && !KnownBomb(content->extraBomb->prefabBomb)) {
        error = "unknown bomb \"" + content->extraBomb->prefabBomb + "\" in \"extraBomb\"";
        return false;
    }
    // Only the picture's header is read here: a level's pixels are decoded
    // when it is opened, so reading the list costs no level its memory.
    return CheckLevelGroundFile(*content, resources, error);
}

void BuildLevelFromJson(GameObject& root, const nlohmann::json& record) {
    engine::Runtime& runtime = root.runtime();
    std::string error;
    const std::optional<LevelContent> content = ParseLevelContent(record, error);
    // When parsing fails the ground is not loaded, so `error` still holds the parser's reason and
    // the single test below covers both failures. A ground that is present also means `content`
    // has a value, which the rest of the method relies on.
    std::shared_ptr<const engine::Image> ground = content ? LoadLevelGround(*content, runtime, error) : nullptr;
    if (!ground) {
        engine::Log::Error("level template '" + root.name() + "' is broken (" + error + "); no ground is placed");
        return;
    }

    // Has to agree with the centre that AddDecoration and AddExtraBomb subtract, or their objects
    // would be shifted against the ground.
    root.transform().SetLocalPosition({content->position, 0.f});
    // Neither this renderer nor the shadow's is given a sprite here; the ground picture goes to
    // GroundScript as its baseTexture.
    auto& groundRenderer = root.AddComponent<engine::SpriteRenderer>();
    groundRenderer.SetSortingOrder(kGroundOrder);

    GameObject& shadow = runtime.CreateObject("Shadow", &root);
    shadow.transform().SetLocalPosition(kShadowOffset);
    auto& shadowRenderer = shadow.AddComponent<engine::SpriteRenderer>();
    shadowRenderer.SetColor(kShadowColour);
    shadowRenderer.SetSortingOrder(kShadowOrder);

    // In the ground's own frame: star positions are the ground's local points.
    GameObject& stars = runtime.CreateObject("BlurredStars", &root);
    for (int i = 0; i < kBlurredStarsPerGround; ++i) AddBlurredStar(stars, i);

    // The script comes after the shadow and the stars because it is given references to both. The
    // ground image is passed as a shared pointer, so its pixels are not copied.
    auto& script = root.AddComponent<GroundScript>();
    script.baseTexture = ground;
    script.visibleTexture.Reset(&shadowRenderer);
    script.blurredStarsContainer.Reset(&stars);
    script.efectoTrozos = DebrisTemplate(runtime);
    script.levelBombs = content->levelBombs;

    // The decorations are numbered by their place in the record, so one that was left out leaves a
    // gap in the names.
    for (size_t i = 0; i < content->decorations.size(); ++i) {
        AddDecoration(root, content->decorations[i], content->position, static_cast<int>(i));
    }
    if (content->extraBomb) AddExtraBomb(root, *content->extraBomb, content->position);
}

void InstallLevelBuilder(engine::Runtime& runtime) {
    LevelTemplates& levels = LevelTemplates::Of(runtime);
    levels.SetBuilder(BuildLevelFromJson);
    // The check below keeps this plain pointer, so the runtime's resources have to outlive it. The
    // lambda supplies them because LevelTemplates calls the check with only a record and an error.
    const engine::Resources* resources = &runtime.resources();
    levels.SetRecordCheck([resources](const nlohmann::json& record, std::string& error) {
        return CheckLevelRecord(record, *resources, error);
    });
}

}  // namespace zb
