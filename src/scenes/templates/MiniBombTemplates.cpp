/*
 * Describes the mini bombs, the link line, its ball and the mini blast as engine templates. Each
 * Make function only records a name, tag, active flag and build function; components come into
 * being when a build function runs on a root object. Templates nest: a mini bomb's builder stores
 * the link template, whose builder stores the ball template. Sizes are given in world units and
 * converted with the root's scale as it stands during the build, so rescaling the object
 * afterwards changes its world size.
 */
#include "scenes/templates/MiniBombTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "bombs/BombKind.h"
#include "bombs/BombTuning.h"
#include "bombs/LineRendererAnim.h"
#include "bombs/MiniBombLinks.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/MiniPurpleBomb.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/templates/SoundClips.h"
#include "support/ADesactivar.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

using engine::GameObject;

// Drawing order: the minis with the bombs, their links just behind them,
// their blasts with the full-size ones.
constexpr int kMiniBombOrder = 11;
constexpr int kLinkOrder = 9;
constexpr int kLinkBallOrder = 12;
constexpr int kMiniExplosionOrder = 25;

// The mini art is 32 pixels with the ball about 21 across.
constexpr float kMiniArtBallPixels = 21.f;
constexpr float kLinkBallArtPixels = 10.f;  // the bright core of the 24-pixel ball
constexpr float kLinkBallWorldSize = 0.16f;
constexpr engine::Color kLinkColour{1.f, 0.86f, 0.35f, 0.85f};

// Mini explosions carry the mini mark: they carve, but never set a mini off.
constexpr std::string_view kMiniExplosionName = "MiniExplosion";
static_assert(IsMiniName(kMiniExplosionName));

// Eight pictures, explosion0 to explosion7, at 0.06 s each make a blast of 0.48 s.
constexpr int kExplosionFrames = 8;
constexpr float kExplosionFrameSeconds = 0.06f;
// The blast is drawn 1.3 times as wide as its collider, so changing this alters the look but not
// the collider.
constexpr float kExplosionPictureScale = 1.3f;

// The largest scale the object is drawn at: local sizes are divided by it
// so that world sizes come out as asked under any parent.
float WorldScale(const GameObject& root) {
    // Absolute values let a mirrored parent work: a scale of (-2, 1) gives 2. With unequal axes
    // the larger one wins, so the picture comes out narrower than asked along the other.
    const engine::Vec3 s = root.transform().lossyScale();
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    // A zero scale would make callers divide by zero, so it counts as 1.
    return scale > 0.f ? scale : 1.f;
}

int Layer(engine::Runtime& runtime, const char* name) {
    return runtime.System<engine::PhysicsWorld>().layers().Define(name);
}

// Hangs the sprite on a child object, which inherits the root's scale. Multiplying the pixels per
// unit by that scale cancels it: 21 art pixels for a world diameter of 0.5 under scale 2 give 84
// per unit, so the ball is 0.25 local units and 0.5 in the world.
void Picture(GameObject& root, const std::string& art, float worldDiameter, float artPixels) {
    engine::Runtime& runtime = root.runtime();
    GameObject& picture = runtime.CreateObject("Picture", &root);
    const float ppu = artPixels / worldDiameter * WorldScale(root);
    picture.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, art, ppu)).SetSortingOrder(kMiniBombOrder);
}

void BuildMiniGreen(GameObject& root) {
    engine::Runtime& runtime = root.runtime();
    root.SetLayer(Layer(runtime, layers::kMiniGreenBomb));
    const float scale = WorldScale(root);
    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    body.SetMass(tuning::kMiniGreenMass);
    body.SetDrag(tuning::kMiniGreenLinearDrag);
    // Continuous detection keeps a small, fast body from passing through thin colliders between
    // two physics steps.
    body.SetContinuousDetection(true);
    // The collider's radius is local, so it is divided by the scale that the transform applies
    // again.
    root.AddComponent<engine::CircleCollider>(tuning::kMiniGreenWorldRadius / scale);
    Picture(root, std::string(FactsOf(BombKind::Green).miniArt), 2.f * tuning::kMiniGreenWorldRadius,
            kMiniArtBallPixels);
    auto& mini = root.AddComponent<MiniGreenBomb>();
    // Only the template is stored here; no link object is made along with the bomb.
    mini.miniBombLRPrefab = MakeMiniBombLinkTemplate();
    mini.explosionSfx = SoundClip(runtime, "explosion_mini");
}

void BuildMiniPurple(GameObject& root) {
    engine::Runtime& runtime = root.runtime();
    root.SetLayer(Layer(runtime, layers::kMiniPurpleBomb));
    const float scale = WorldScale(root);
    // Dynamic: a dropped mini falls; it rests where it lands (MiniPurpleBomb).
    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    // Both minis share this mass, so tuning it for the green one also changes the purple one.
    body.SetMass(tuning::kMiniGreenMass);
    // A trigger reports contacts without pushing back, so the collider alone does not stop the
    // fall.
    root.AddComponent<engine::CircleCollider>(tuning::kMiniPurpleWorldRadius / scale).SetTrigger(true);
    Picture(root, std::string(FactsOf(BombKind::Purple).miniArt), 2.f * tuning::kMiniPurpleWorldRadius,
            kMiniArtBallPixels);
    auto& mini = root.AddComponent<MiniPurpleBomb>();
    mini.miniBombLRPrefab = MakeMiniBombLinkTemplate();
    mini.explosionSfx = SoundClip(runtime, "explosion_mini");
}

void BuildLink(GameObject& root) {
    auto& line = root.AddComponent<engine::LineRenderer>();
    // The points are world positions, so moving or scaling the link object does not shift the
    // line.
    line.SetUseWorldSpace(true);
    line.SetPositionCount(2);
    line.SetWidth(mini_bombs::kLinkWidth, mini_bombs::kLinkWidth);
    line.SetColor(kLinkColour);
    line.SetSortingOrder(kLinkOrder);
    root.AddComponent<LineRendererAnim>().lineBall = MakeLinkBallTemplate();
}

void BuildLinkBall(GameObject& root) {
    // Sized by the bright core, not the whole picture: 10 / 0.16 is 62.5 pixels per unit at scale
    // 1, so the full 24 pixels span 0.384 units.
    const float ppu = kLinkBallArtPixels / kLinkBallWorldSize * WorldScale(root);
    root.AddComponent<engine::SpriteRenderer>(ArtSprite(root.runtime(), "link_ball", ppu))
        .SetSortingOrder(kLinkBallOrder);
}

void BuildMiniExplosion(GameObject& root) {
    engine::Runtime& runtime = root.runtime();
    const float scale = WorldScale(root);
    root.AddComponent<engine::CircleCollider>(tuning::kMiniExplosionWorldRadius / scale).SetTrigger(true);
    // Makes 128 art pixels span the collider's diameter times 1.3. A world radius of 0.5 at scale
    // 1 gives 128 / 1.3, about 98.5 pixels per unit. The frames below reuse this value, so the
    // blast keeps one size while it plays.
    const float ppu = 128.f / (2.f * tuning::kMiniExplosionWorldRadius * kExplosionPictureScale) * scale;
    auto& renderer = root.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "explosion0", ppu));
    renderer.SetSortingOrder(kMiniExplosionOrder);
    std::vector<engine::SpriteKeyframe> frames;
    // Keys fall at 0, 0.06 and so on up to 0.42 s. The state's length of 0.48 s, set below, gives
    // the last picture its full 0.06 s as well.
    for (int i = 0; i < kExplosionFrames; ++i) {
        frames.push_back(
            {kExplosionFrameSeconds * static_cast<float>(i), ArtSprite(runtime, "explosion" + std::to_string(i), ppu)});
    }
    root.AddComponent<engine::Animator>().AddState({.name = "Blast",
                                                    .tracks = {engine::AnimationTrack::Sprites("", std::move(frames))},
                                                    .loop = false,
                                                    .length = kExplosionFrameSeconds * kExplosionFrames});
    root.AddComponent<ADesactivar>().lifeTime = tuning::kExplosionLifetime;
}

// The builder is a plain function pointer and cannot capture anything, which is why each one that
// needs the runtime takes it from its root object.
engine::Template Named(std::string_view name, void (*build)(GameObject&), const char* tag = "", bool active = true) {
    engine::Template t;
    t.name = std::string(name);
    t.tag = tag;
    t.active = active;
    t.build = build;
    return t;
}

}  // namespace

engine::Template MakeMiniGreenBombTemplate() {
    return Named(FactsOf(BombKind::Green).miniTemplateName, BuildMiniGreen, tags::kBomb);
}
engine::Template MakeMiniPurpleBombTemplate() {
    return Named(FactsOf(BombKind::Purple).miniTemplateName, BuildMiniPurple);
}
engine::Template MakeMiniBombLinkTemplate() { return Named("MiniBombLink", BuildLink); }
engine::Template MakeLinkBallTemplate() { return Named("LinkBall", BuildLinkBall); }
engine::Template MakeMiniExplosionTemplate() {
    // The false makes instances start inactive, so a pool can be filled ahead of time without its
    // blasts playing.
    return Named(kMiniExplosionName, BuildMiniExplosion, tags::kExplosion, false);
}

// One template serves the whole pool, and each member starts at the container's position. A count
// of zero or less adds nothing.
void FillMiniExplosionPool(engine::Runtime& runtime, GameObject& container, int count) {
    const engine::Template explosion = MakeMiniExplosionTemplate();
    for (int i = 0; i < count; ++i) {
        GameObject& member =
            runtime.Instantiate(explosion, {.parent = &container, .position = container.transform().position()});
        member.SetName(std::string(kMiniExplosionName) + std::to_string(i + 1));
    }
}

void DefineMiniBombLayers(engine::Runtime& runtime) {
    engine::PhysicsLayers& physicsLayers = runtime.System<engine::PhysicsWorld>().layers();
    const int green = physicsLayers.Define(layers::kMiniGreenBomb);
    physicsLayers.Define(layers::kMiniPurpleBomb);
    physicsLayers.Define(layers::kLevelImage);
    // Switches off only the green-with-green pair; the other two layers are merely defined, and
    // their collisions are left as they were.
    physicsLayers.SetCollides(green, green, false);
}

}  // namespace zb
