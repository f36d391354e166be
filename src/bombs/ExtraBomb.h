#pragma once
// A bonus target a level can hold: a floating picture of a bomb that shows
// up after a given number of hooked bombs. A blast close enough knocks it
// loose; once it has fallen out of the play area (below world y -2.8) the
// level controller is given `numGiftBombs` bombs of the kind it shows. Every
// blast that misses it (mini bombs excepted) fades it a step; after three
// misses it is gone.
//
// Its direct children are one picture per bomb kind, each named after its
// bomb template (the plain one exactly "Bomb"), and any others (the glow)
// whose names do not contain "Bomb". All start inactive; it shows the
// picture of `prefabBomb`'s kind and every other child.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bombs/BombNotifications.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "support/NotificationReceiver.h"

namespace engine {
class Rigidbody2D;
class Runtime;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace zb {

class ExtraBomb : public engine::Component, public NotificationReceiver<ExtraBomb> {
public:
    // A blast this close knocks it loose; a full-size bomb's reaches further.
    static constexpr float kMiniReach = 1.19f;
    static constexpr float kBombReach = 1.4f;
    // Below this world height a falling extra bomb is out of the play area.
    static constexpr float kCaptureHeight = -2.8f;
    // Each picture grows to its size over this many frames.
    static constexpr float kGrowFrames = 25.f;
    static constexpr float kSceneScale = 25.f;

    int32_t activationMoment = 0;  // -1: at once; m: when the (m + 1)-th bomb is hooked
    int32_t numGiftBombs = 1;
    engine::Template prefabBomb;

    // State, readable by tests and the autoplay player.
    engine::Ref<engine::Rigidbody2D> myRigidbody;
    std::vector<engine::Ref<engine::SpriteRenderer>> mySpritesRenderers;
    int32_t numBombsOnTheHook = -1;
    bool falling = false;
    engine::Ref<engine::GameObject> lastExplodedBomb;  // the object of the last blast's transform
    engine::Vec3 lastExplodedBombPosition{};
    float distanceToLastExplodedBomb = 0.f;
    engine::Vec3 force{};
    static constexpr std::array<float, 3> alphas{0.66f, 0.33f, 0.f};
    int32_t bombLife = -1;  // -1 until shown; then the misses so far
    bool captured = false;

    // Kept in the runtime's list of extra bombs (All).
    void OnAttached() override;
    void Start() override;
    void Update() override;

    void IsBombOnTheHook(const Notification& notification);
    void BombExplodes(const Notification& notification);
    void MiniGBFinished(const Notification& notification);
    void CheckExtraBombActivation();
    void CheckExtraBombHit();
    void ExtraBombCaptured();
    engine::Sequence ChangeScaleAndActiveObject(engine::Ref<engine::GameObject> child, engine::Vec3 originalScale);
    engine::Sequence ChangeAlphaAndDeactiveObject();

    // The extra bombs of the runtime, inactive ones too, in hierarchy order.
    static std::vector<ExtraBomb*> All(const engine::Runtime& runtime);

    // Whether a child called `childName` pictures the kind of bomb `prefabName`.
    static bool ShowsKind(std::string_view childName, std::string_view prefabName);

    static constexpr NotificationHandler<ExtraBomb> kNotificationHandlers[] = {
        {notify::kIsBombOnTheHook, &ExtraBomb::IsBombOnTheHook},
        {notify::kBombExplodes, &ExtraBomb::BombExplodes},
        {notify::kMiniGBFinished, &ExtraBomb::MiniGBFinished},
    };
};

}  // namespace zb
