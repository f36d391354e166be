/*
 * Assembles the level-selection playground under one parent object: a platform with a fixed plank
 * collider and, above it, a piece of ground that can be blasted. No bomb or explosion is made
 * here. Their recipes are stored as templates on the platform and blaster components, and the
 * template closures run later, whenever something instantiates them. Those closures keep a
 * reference to the runtime, so it has to outlive them.
 */
#include "scenes/LevelSelectionPlayground.h"

#include <memory>
#include <string>
#include <vector>

#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/AnimatorState.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/ColliderPointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "frontend/LevelSelectionBomb.h"
#include "frontend/LevelSelectionGround.h"
#include "frontend/LevelSelectionPlatform.h"
#include "frontend/PlaygroundBlaster.h"
#include "scenes/templates/BombTemplates.h"
#include "scenes/templates/SoundClips.h"
#include "support/ADestruir.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

using engine::GameObject;
using engine::Vec2;

// The platform's local units are 0.02 world units; its plank's top is at
// local y -75 (world -4.1), below the spawn area.
constexpr Vec2 kPlatformPosition{0.f, -2.6f};
constexpr float kPlatformScale = 0.02f;
constexpr Vec2 kPlankCentre{0.f, -83.f};
constexpr Vec2 kPlankSize{220.f, 16.f};
constexpr float kBombScale = 20.f;  // local to the platform: 0.4 world
// Measured in the bomb's own units, so it shrinks with both scales: 1.1 x 20 x 0.02 gives a radius
// of 0.44 world units.
constexpr float kBombRadius = 1.1f;
constexpr float kBombMass = 6.f;
constexpr Vec2 kGroundPosition{0.f, -0.4f};
constexpr float kBlastRadius = 0.5f;
constexpr int kBombOrder = 10;

engine::Template PlaygroundBomb(engine::Runtime& runtime, const std::string& art) {
    engine::Template t;
    t.name = "LevelSelectionBomb_" + art;
    t.tag = "Bomb";
    // The art name is captured by value because the caller passes a temporary string, which is
    // gone by the time a bomb is built.
    t.build = [&runtime, art](GameObject& root) {
        root.transform().SetLocalScale({kBombScale, kBombScale, 1.f});
        auto& body = root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
        body.SetMass(kBombMass);
        body.SetAngularDrag(0.5f);
        root.AddComponent<engine::CircleCollider>(kBombRadius);
        GameObject& picture = runtime.CreateObject("Picture", &root);
        picture.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "bomb_" + art + "_idle0", 25.f))
            .SetSortingOrder(kBombOrder);
        AddBombAnimator(root, art).SetEnabled(true);
        root.AddComponent<LevelSelectionBomb>().hitSfx = SoundClip(runtime, "hit");
    };
    return t;
}

engine::Template Blast(engine::Runtime& runtime) {
    engine::Template t;
    t.name = "PlaygroundExplosion";
    t.tag = tags::kExplosion;
    t.build = [&runtime](GameObject& root) {
        // A kinematic body with a trigger collider lets the blast notice what it overlaps without
        // pushing it or falling.
        root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
        root.AddComponent<engine::CircleCollider>(kBlastRadius).SetTrigger(true);
        // With kBlastRadius 0.5 this is 128 / 1.3, about 98.5 pixels per unit, so a 128-pixel
        // picture spans 1.3 units: slightly more than the blast's diameter of 1.
        const float ppu = 128.f / (2.f * kBlastRadius * 1.3f);
        root.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "explosion0", ppu))
            .SetSortingOrder(kBombOrder + 5);
        std::vector<engine::SpriteKeyframe> frames;
        // Frames start every 0.08 s, the last at 0.56, so a state length of 0.64 gives it the same
        // time on screen as the others. Change the count, step and length together.
        for (int i = 0; i < 8; ++i)
            frames.push_back({0.08f * static_cast<float>(i), ArtSprite(runtime, "explosion" + std::to_string(i), ppu)});
        root.AddComponent<engine::Animator>().AddState(
            {.name = "Blast",
             .tracks = {engine::AnimationTrack::Sprites("", std::move(frames))},
             .loop = false,
             .length = 0.64f});
        // Slightly longer than the 0.64 s animation, so the last frame is not cut short.
        root.AddComponent<ADestruir>().lifeTime = 0.7f;
    };
    return t;
}

}  // namespace

void BuildLevelSelectionPlayground(engine::Runtime& runtime) {
    // Taps on the ground reach it through its collider.
    runtime.System<engine::ColliderPointerRouter>();
    GameObject& playground = runtime.CreateObject("LevelSelectionPlayground");

    GameObject& platformObject = runtime.CreateObject("Platform", &playground);
    platformObject.transform().SetPosition(kPlatformPosition);
    platformObject.transform().SetLocalScale({kPlatformScale, kPlatformScale, 1.f});
    auto& plank = platformObject.AddComponent<engine::BoxCollider>(kPlankSize);
    plank.SetOffset(kPlankCentre);
    GameObject& picture = runtime.CreateObject("Picture", &platformObject);
    picture.transform().SetLocalPosition({kPlankCentre.x, kPlankCentre.y + 2.f, 0.f});
    // 420 / 220 is about 1.91 pixels per local unit, which makes a 420-pixel picture exactly as
    // wide as the plank's collider, 4.4 world units.
    picture.AddComponent<engine::SpriteRenderer>(ArtSprite(runtime, "platform", 420.f / kPlankSize.x))
        .SetSortingOrder(kBombOrder - 1);
    auto& platform = platformObject.AddComponent<LevelSelectionPlatform>();
    for (const char* art : {"plain", "green", "purple"})
        platform.levelSelectionBombsPrefab.push_back(PlaygroundBomb(runtime, art));

    GameObject& groundObject = runtime.CreateObject("Ground", &playground);
    groundObject.transform().SetPosition(kGroundPosition);
    // Gets no sprite here. Order 8 keeps it behind the platform (9), the bombs (10) and the blasts
    // (15).
    groundObject.AddComponent<engine::SpriteRenderer>().SetSortingOrder(kBombOrder - 2);
    auto& ground = groundObject.AddComponent<LevelSelectionGround>();
    if (const std::shared_ptr<engine::Sprite> art =
            ArtSprite(runtime, "playground_ground", LevelSelectionGround::kPixelsPerUnit)) {
        // Without the art the ground is still built and simply keeps its default texture.
        ground.baseTexture = art->image();
    }
    groundObject.AddComponent<PlaygroundBlaster>().explosion = Blast(runtime);
}

}  // namespace zb
