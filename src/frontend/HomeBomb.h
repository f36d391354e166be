#pragma once
// A bomb character decorating the home screen: a real physics body that
// starts its idle animation after a random delay, plays a bump sound when it
// hits something and, when it touches the launcher, flies off spinning and
// explodes once its spin has died down. It has no effect on progress.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class AudioClip;
class Rigidbody2D;
}  // namespace engine

namespace zb {

class HomeBomb : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kMaxStartDelay = 2.f;
    static constexpr engine::Vec2 kLaunchForce{300.f, 700.f};
    static constexpr float kLaunchSpin = 500.f;       // degrees per second
    static constexpr float kExplodeBelowSpin = 20.f;  // signed
    static constexpr float kWaitBeforeExplodeAnimation = 0.3f;
    static constexpr float kExplodeAnimationLength = 0.9f;

    // --- set on the scene --------------------------------------------------
    std::optional<engine::Template> explosion;
    Clip explosionSfx;
    Clip hitSfx;
    Clip wooHoo;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Runs once; later calls do nothing.
    void Launch();
    engine::Sequence StartAnimator();
    engine::Sequence Explode();

    bool launched() const { return launched_; }
    bool exploding() const { return exploding_; }

private:
    engine::Ref<engine::Rigidbody2D> bombRig;
    engine::Ref<engine::Animator> monsterAnim;
    bool exploding_ = false;
    bool launched_ = false;
};

}  // namespace zb
