/*
 * Builds the physics toy behind the menu under one container object: a floor, a launcher with a
 * trigger across its fork, and the bomb characters. BuildHomePlayground makes the floor and
 * launcher first, then one blast template that HomeBombObject gives to each bomb along with its
 * sounds. After that the physics bodies and the HomeBomb components carry the action; nothing here
 * runs per frame. Sizes set on a scaled object are local and shrink with its scale.
 */
#include "scenes/HomePlayground.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/AnimatorState.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "frontend/HomeBomb.h"
#include "scenes/templates/BombTemplates.h"
#include "scenes/templates/SoundClips.h"
#include "support/ADestruir.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

using engine::GameObject;
using engine::Vec2;

// The meadow's edge in the scenery picture, in world units.
constexpr float kFloorY = -4.3f;
constexpr float kBombScale = 0.45f;
// In the world this is 1.1 x 0.45, about 0.5 units. A bomb placed at y = -3.6 therefore has its
// lowest point near -4.1 and drops the last 0.2 units onto the floor at -4.3.
constexpr float kBombRadius = 1.1f;  // local, under kBombScale
// The other layers are offsets from this one: launcher back 8, trail 9, bomb 10, launcher front
// 12, blast 15. A bomb in the launcher is thus drawn between its two halves.
constexpr int kBombOrder = 10;
constexpr float kLauncherScale = 0.6f;
// The launcher's centre is raised above the floor line by half of 2.75 units at the launcher's
// scale: 2.75 x 0.6 x 0.5 = 0.825, so y = -3.475. Changing the scale moves it along.
constexpr Vec2 kLauncherPosition{-7.1f, kFloorY + 2.75f * kLauncherScale * 0.5f};

struct HomeBombPlace {
    const char* art;
    Vec2 position;
};
// The first falls onto the launcher; the others stand on the meadow.
constexpr std::array<HomeBombPlace, 4> kBombs{{
    {"plain", {-7.1f, 3.5f}},
    {"green", {-4.4f, -3.6f}},
    {"purple", {2.6f, -3.6f}},
    {"ghost", {-2.0f, -3.6f}},
}};

engine::Template BlastTemplate(engine::Runtime& runtime) {
    engine::Template t;
    t.name = "HomeExplosion";
    // The lambda runs when a blast is spawned, long after this function has returned, and holds
    // the runtime by reference, so the runtime must outlive the template.
    t.build = [&runtime](GameObject& root) {
        auto& renderer = root.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "explosion0", 64.f));
        renderer.SetSortingOrder(kBombOrder + 5);
        std::vector<engine::SpriteKeyframe> frames;
        for (int i = 0; i < 8; ++i)
            frames.push_back(
                {0.08f * static_cast<float>(i), ArtSprite(runtime, "explosion" + std::to_string(i), 64.f)});
        auto& animator = root.AddComponent<engine::Animator>();
        // The frames start at 0, 0.08 and so on up to 0.56 s, and the length of 0.64 s gives the
        // last one its full 0.08 s. The object's life of 0.7 s is a little longer, so the blast is
        // not cut short.
        animator.AddState({.name = "Blast",
                           .tracks = {engine::AnimationTrack::Sprites("", std::move(frames))},
                           .loop = false,
                           .length = 0.64f});
        root.AddComponent<ADestruir>().lifeTime = 0.7f;
    };
    return t;
}

void HomeBombObject(engine::Runtime& runtime, GameObject& container, const HomeBombPlace& place,
                    const engine::Template& blast) {
    GameObject& root = runtime.CreateObject(std::string("HomeBomb_") + place.art, &container);
    root.SetTag("Bomb");
    root.transform().SetPosition(place.position);
    root.transform().SetLocalScale({kBombScale, kBombScale, 1.f});
    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    body.SetMass(2.f);
    body.SetDrag(1.5f);
    body.SetAngularDrag(2.f);
    root.AddComponent<engine::CircleCollider>(kBombRadius);
    auto& trail = root.AddComponent<engine::TrailRenderer>();
    trail.time = 0.4f;
    trail.startWidth = 0.25f;
    trail.endWidth = 0.f;
    trail.startColor = {1.f, 0.9f, 0.6f, 0.8f};
    trail.endColor = {1.f, 0.9f, 0.6f, 0.f};
    trail.SetSortingOrder(kBombOrder - 1);
    // The trail starts switched off, so a bomb settling on the meadow draws no streak.
    trail.SetEnabled(false);

    // Child 0: the character, animated once the start delay is over.
    GameObject& character = runtime.CreateObject("Body", &root);
    GameObject& picture = runtime.CreateObject("Picture", &character);
    const std::string art = place.art;
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "bomb_" + art + "_idle0", 25.f));
    renderer.SetSortingOrder(kBombOrder);
    AddBombAnimator(character, art);

    auto& bomb = root.AddComponent<HomeBomb>();
    bomb.explosion = blast;
    bomb.explosionSfx = SoundClip(runtime, "explosion");
    bomb.hitSfx = SoundClip(runtime, "hit");
    bomb.wooHoo = SoundClip(runtime, "woohoo");
}

}  // namespace

void BuildHomePlayground(engine::Runtime& runtime) {
    GameObject& playground = runtime.CreateObject("HomePlayground");

    GameObject& floor = runtime.CreateObject("Floor", &playground);
    // The box is one unit high, so its centre lies half a unit below the floor line to bring its
    // top face to y = -4.3. Its width covers x from -10 to 10, which includes every bomb's
    // starting place.
    floor.transform().SetPosition(Vec2{0.f, kFloorY - 0.5f});
    floor.AddComponent<engine::BoxCollider>(Vec2{20.f, 1.f});

    GameObject& launcher = runtime.CreateObject("Launcher", &playground);
    launcher.transform().SetPosition(kLauncherPosition);
    launcher.transform().SetLocalScale({kLauncherScale, kLauncherScale, 1.f});
    for (const char* part : {"launcher_back", "launcher_front"}) {
        GameObject& picture = runtime.CreateObject(part, &launcher);
        auto& renderer = picture.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, part, 80.f));
        // Index 9 is the first letter after "launcher_": 'b' puts the back half at order 8,
        // anything else goes to 12. A renamed part must keep a prefix of that length.
        renderer.SetSortingOrder(part[9] == 'b' ? kBombOrder - 2 : kBombOrder + 2);
    }
    // The trigger across the launcher's fork (spent by the first bomb that
    // touches it); a kinematic body lets it meet the bombs.
    GameObject& fork = runtime.CreateObject("Fork", &launcher);
    fork.SetTag("Launcher");
    // Under the launcher's scale this is 0.9 x 0.6 = 0.54 units above its centre, near y = -2.9.
    // The first bomb shares the launcher's x of -7.1 and starts at 3.5, so it falls straight into
    // the trigger.
    fork.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    fork.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    fork.AddComponent<engine::BoxCollider>(Vec2{1.2f, 0.6f}).SetTrigger(true);

    const engine::Template blast = BlastTemplate(runtime);
    for (const HomeBombPlace& place : kBombs) HomeBombObject(runtime, playground, place, blast);
}

}  // namespace zb
