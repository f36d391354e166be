/*
 * Builds the bombs and their explosions in code, as templates whose build function fills the root
 * object it is given. What differs between kinds comes from the BombKindFacts row, what they share
 * from the tuning constants. RegisterBombTemplates stores one template per kind in the runtime's
 * resources and has to run before FindBombTemplate can find them. Explosions are not registered:
 * FillExplosionPool makes its own template and instantiates it under a container.
 */
#include "scenes/templates/BombTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "bombs/Bomb.h"
#include "bombs/BombTuning.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint.h"
#include "scenes/templates/SoundClips.h"
#include "support/ADesactivar.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

using engine::AnimationTrack;
using engine::AnimatorState;
using engine::GameObject;
using engine::SpriteKeyframe;

// Drawing order of the bombs and their blasts within the level scene:
// between the launcher's back post (2) and its front post (20).
constexpr int kBombTrailOrder = 8;
constexpr int kBombOrder = 10;
// Above the front post's 20, so the blast is drawn over the launcher as well.
constexpr int kExplosionOrder = 25;

constexpr float kIdleFrameSeconds = 0.15f;
constexpr int kIdleFrames = 4;
// The explosion frames fill the 0.9 s between the "Explode" switch and the
// moment the bomb's picture is hidden and its blast placed.
constexpr float kExplodeFrameSeconds = 0.15f;
// 6 frames of 0.15 s make the 0.9 s. The last scale key in AddBombAnimator also sits at 0.9, so a
// change to the count or the frame time has to move that key too.
constexpr int kExplodeFrames = 6;

constexpr float kMarkPixelsPerUnit = 12.f / 0.45f;  // a 12-pixel mark 0.45 bomb units across

constexpr int kExplosionFrames = 8;
constexpr float kExplosionFrameSeconds = 0.08f;
// The blast picture is drawn a little wider than the hole it carves.
constexpr float kExplosionPictureScale = 1.3f;

// Frame i starts at i * seconds and uses the picture prefix + i, counted from 0. The keys do not
// say how long the last frame is held; the state's length does. Four frames of 0.15 s give keys at
// 0, 0.15, 0.3 and 0.45, and a length of 0.6 lets the fourth show as long as the others.
std::vector<SpriteKeyframe> Frames(engine::Runtime& runtime, const std::string& prefix, int count, float seconds,
                                   float pixelsPerUnit) {
    std::vector<SpriteKeyframe> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back(
            {seconds * static_cast<float>(i), ArtSprite(runtime, prefix + std::to_string(i), pixelsPerUnit)});
    }
    return keys;
}

}  // namespace

// The tracks find their target by the child name "Picture", so renaming that child in BuildBomb
// would leave them without the object they drive.
engine::Animator& AddBombAnimator(GameObject& root, const std::string& art) {
    engine::Runtime& runtime = root.runtime();
    auto& animator = root.AddComponent<engine::Animator>();
    const float ppu = tuning::kBombPicturePixelsPerUnit;

    AnimatorState idle{.name = "Idle",
                       .tracks = {AnimationTrack::Sprites(
                           "Picture", Frames(runtime, "bomb_" + art + "_idle", kIdleFrames, kIdleFrameSeconds, ppu))},
                       .loop = true,
                       .length = kIdleFrameSeconds * kIdleFrames};
    // Two tracks run side by side: while the frames change, the picture is squashed to 1.12 by 0.9
    // at 0.45 s and then swells to 1.25 both ways at 0.9 s.
    AnimatorState explode{
        .name = "Explode",
        .tracks = {AnimationTrack::Sprites("Picture", Frames(runtime, "bomb_" + art + "_explode", kExplodeFrames,
                                                             kExplodeFrameSeconds, ppu)),
                   AnimationTrack::Scale(
                       "Picture", {{0.f, {1.f, 1.f, 1.f}}, {0.45f, {1.12f, 0.9f, 1.f}}, {0.9f, {1.25f, 1.25f, 1.f}}})},
        .loop = false,
        .length = kExplodeFrameSeconds * kExplodeFrames};
    animator.AddState(std::move(idle));
    animator.AddState(std::move(explode));
    animator.AddParameter("Explode", false);
    // The only transition here, so this animator has no way back from "Explode" to "Idle".
    animator.AddTransition({.from = "", .to = "Explode", .parameter = "Explode", .value = true});
    animator.SetEnabled(false);  // the bomb starts it after a random delay
    return animator;
}

namespace {

// The picture of a kind with marks (the purple bomb's mini bombs) carries
// them, shown while its power is armed and hidden otherwise.
void AddMarks(GameObject& picture, const BombKindFacts& facts) {
    engine::Runtime& runtime = picture.runtime();
    GameObject& marks = runtime.CreateObject("Marks", &picture);
    // Hidden by a zero scale rather than by being inactive, because the animator below shows and
    // hides the marks through a scale track.
    marks.transform().SetLocalScale({0.f, 0.f, 1.f});
    for (int i = 0; i < facts.marks; ++i) {
        GameObject& mark = runtime.CreateObject("Mark" + std::to_string(i + 1), &marks);
        // Centres the row on the bomb with half a unit between marks: three marks land at -0.5, 0
        // and 0.5.
        const float x = (static_cast<float>(i) - static_cast<float>(facts.marks - 1) * 0.5f) * 0.5f;
        mark.transform().SetLocalPosition({x, -1.15f, 0.f});
        auto& renderer = mark.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "bomb_mark", kMarkPixelsPerUnit));
        renderer.SetSortingOrder(kBombOrder + 1);
    }
    // A second animator, apart from the one on the bomb's root. That one drives the picture's
    // frames and scale, this one only the scale of "Marks", so the two do not write to the same
    // values.
    auto& animator = picture.AddComponent<engine::Animator>();
    const std::string disarmed(facts.disarmedState);
    animator.AddState(
        {.name = disarmed, .tracks = {AnimationTrack::Scale("Marks", {{0.f, {0.f, 0.f, 1.f}}})}, .loop = false});
    // The marks pop in: from nothing to 1.2 at 0.15 s, then back to full size at 0.25 s.
    animator.AddState({.name = std::string(facts.armedState),
                       .tracks = {AnimationTrack::Scale(
                           "Marks", {{0.f, {0.f, 0.f, 1.f}}, {0.15f, {1.2f, 1.2f, 1.f}}, {0.25f, {1.f, 1.f, 1.f}}})},
                       .loop = false});
    animator.SetDefaultState(disarmed);
}

void BuildBomb(GameObject& root, BombKind kind) {
    engine::Runtime& runtime = root.runtime();
    const BombKindFacts& facts = FactsOf(kind);

    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    body.SetMass(tuning::kBombMass);
    body.SetGravityScale(tuning::kBombGravityScale);
    body.SetDrag(facts.linearDrag);
    body.SetAngularDrag(tuning::kBombAngularDrag);
    // A fast bomb could otherwise pass through thin ground between two physics steps.
    body.SetContinuousDetection(true);

    auto& collider = root.AddComponent<engine::CircleCollider>(tuning::kBombQueueColliderRadius);
    collider.SetEnabled(false);

    auto& spring = root.AddComponent<engine::SpringJoint>();
    // With a rest length of zero the spring pulls the bomb onto its anchor instead of holding it
    // at a distance.
    spring.SetDistance(0.f);
    spring.SetFrequency(tuning::kSpringFrequency);
    spring.SetDampingRatio(tuning::kSpringDampingRatio);
    spring.SetEnabled(false);

    auto& trail = root.AddComponent<engine::TrailRenderer>();
    trail.time = 0.35f;
    trail.startWidth = 0.22f;
    trail.endWidth = 0.f;
    trail.startColor = facts.trail;
    // The same colour with zero alpha, so the tail fades out without changing hue.
    trail.endColor = {facts.trail.r, facts.trail.g, facts.trail.b, 0.f};
    trail.SetEmitting(false);
    trail.SetSortingOrder(kBombTrailOrder);

    GameObject& picture = runtime.CreateObject("Picture", &root);
    const std::string art(facts.art);
    // The first idle frame is set directly, because the animator starts disabled and the bomb
    // needs a picture until it runs.
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>(
        ArtSprite(runtime, "bomb_" + art + "_idle0", tuning::kBombPicturePixelsPerUnit));
    renderer.SetSortingOrder(kBombOrder);
    if (facts.marks > 0) AddMarks(picture, facts);

    AddBombAnimator(root, art);

    // Added last, when the body, collider, spring, trail, animator and picture already exist.
    auto& bomb = root.AddComponent<Bomb>();
    bomb.explosionSfx = SoundClip(runtime, "explosion");
    bomb.hitSfx = SoundClip(runtime, "hit");
    bomb.woosh = SoundClip(runtime, "woosh");
    bomb.wooHoo = SoundClip(runtime, "woohoo");
    bomb.rubberSfx = SoundClip(runtime, "rubber");
    bomb.SetEnabled(false);
}

void BuildExplosion(GameObject& root) {
    engine::Runtime& runtime = root.runtime();
    // The trigger's world radius decides the hole, whatever the container's scale.
    const engine::Vec3 parentScale = root.parent() ? root.parent()->transform().lossyScale() : engine::Vec3::One();
    // The larger axis counts, with its sign dropped so that a mirrored container gives a positive
    // size. Only the parent's scale is considered, so the explosion's own scale has to stay at 1.
    const float scale = std::max(std::fabs(parentScale.x), std::fabs(parentScale.y));
    // Dividing cancels the container's scale: under a scale of 2, a world radius of 1 becomes 0.5
    // locally. A zero scale skips the division.
    const float localRadius = scale > 0.f ? tuning::kExplosionWorldRadius / scale : tuning::kExplosionWorldRadius;
    auto& trigger = root.AddComponent<engine::CircleCollider>(localRadius);
    trigger.SetTrigger(true);

    // 128-pixel frames drawn kExplosionPictureScale times the hole's diameter.
    const float ppu = 128.f / (2.f * tuning::kExplosionWorldRadius * kExplosionPictureScale) * scale;
    auto& renderer = root.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "explosion0", ppu));
    renderer.SetSortingOrder(kExplosionOrder);
    auto& animator = root.AddComponent<engine::Animator>();
    // Plays once, 8 frames of 0.08 s, so 0.64 s in all.
    animator.AddState({.name = "Blast",
                       .tracks = {AnimationTrack::Sprites(
                           "", Frames(runtime, "explosion", kExplosionFrames, kExplosionFrameSeconds, ppu))},
                       .loop = false,
                       .length = kExplosionFrameSeconds * kExplosionFrames});

    root.AddComponent<ADesactivar>().lifeTime = tuning::kExplosionLifetime;
}

}  // namespace

std::string_view BombTemplateName(BombKind kind) { return FactsOf(kind).templateName; }

const std::vector<std::string>& BombTemplateNames() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order is that of kBombKinds.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const BombKindFacts& facts : kBombKinds) all.emplace_back(facts.templateName);
        return all;
    }();
    return names;
}

engine::Template MakeBombTemplate(BombKind kind) {
    engine::Template t;
    t.name = std::string(BombTemplateName(kind));
    t.tag = tags::kBomb;
    t.active = false;
    // The kind is captured by value because the build function is used after this call has
    // returned.
    t.build = [kind](GameObject& root) { BuildBomb(root, kind); };
    return t;
}

void RegisterBombTemplates(engine::Runtime& runtime) {
    for (const BombKindFacts& facts : kBombKinds) {
        // Checked for each kind, so a repeated call adds only what is missing and leaves a
        // template already stored under that name in place.
        if (runtime.resources().Find(kBombTemplatesFolder, std::string(facts.templateName))) continue;
        runtime.resources().RegisterTemplate(kBombTemplatesFolder, MakeBombTemplate(facts.kind));
    }
}

const engine::Template* FindBombTemplate(engine::Runtime& runtime, const std::string& name) {
    const engine::Template* found = runtime.resources().Find(kBombTemplatesFolder, name);
    if (!found) engine::Log::Error("no bomb template named '" + name + "'");
    return found;
}

engine::Template MakeExplosionTemplate() {
    engine::Template t;
    t.name = "Explosion";
    t.tag = tags::kExplosion;
    t.active = false;
    t.build = BuildExplosion;
    return t;
}

// BuildExplosion works out the local radius from the parent's scale when a member is built, so the
// container needs its final scale before this call. Scaling it later would scale the holes too.
// Numbering starts at Explosion1 on each call, and a count of zero or less adds nothing.
void FillExplosionPool(engine::Runtime& runtime, GameObject& container, int count) {
    const engine::Template explosion = MakeExplosionTemplate();
    for (int i = 0; i < count; ++i) {
        GameObject& member =
            runtime.Instantiate(explosion, {.parent = &container, .position = container.transform().position()});
        member.SetName("Explosion" + std::to_string(i + 1));
    }
}

}  // namespace zb
