/*
 * Drives a bomb through a one-way course: idle, launched, exploding. A trigger contact or a direct
 * call to Launch sets it spinning, Update watches the spin fall, and Explode then plays out as a
 * timed sequence. The flags launched_ and exploding_ are not reset here, so a bomb goes through
 * this once.
 */
#include "frontend/HomeBomb.h"

#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

void Play(const HomeBomb::Clip& clip, float volume) {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playSfx(clip, volume);
}

}  // namespace

void HomeBomb::Awake() {
    monsterAnim.Reset(gameObject().GetComponentInChildren<engine::Animator>(true));
    bombRig.Reset(GetComponent<engine::Rigidbody2D>());
    StartSequence(StartAnimator());
}

engine::Sequence HomeBomb::StartAnimator() {
    co_await engine::Wait::Seconds(engine::Random::Range(0.f, kMaxStartDelay));
    if (engine::Animator* animator = monsterAnim.Get()) animator->SetEnabled(true);
}

void HomeBomb::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    if (touched.CompareTag("Launcher")) {
        touched.SetActive(false);
        Launch();
    }
    if (touched.CompareTag(tags::kHook)) {
        if (engine::Rigidbody2D* body = bombRig.Get()) {
            // Stopping the spin also matters after a launch: 0 is below kExplodeBelowSpin, so the
            // next Update begins the explosion.
            body->SetVelocity({});
            body->SetAngularVelocity(0.f);
        }
    }
}

void HomeBomb::Launch() {
    if (launched_) return;
    launched_ = true;
    if (engine::Rigidbody2D* body = bombRig.Get()) {
        // Without gravity the push of (300, 700), mostly upwards, is not pulled back down.
        body->SetGravityScale(0.f);
        body->AddForce(kLaunchForce);
        body->SetAngularVelocity(kLaunchSpin);
    }
    Play(wooHoo, 1.f);
    if (auto* trail = GetComponent<engine::TrailRenderer>()) {
        trail->SetEnabled(true);
        trail->SetEmitting(true);
    }
}

void HomeBomb::Update() {
    const engine::Rigidbody2D* body = bombRig.Get();
    // The comparison is signed: a bomb knocked into spinning the other way, say at -50, counts as
    // slowed down just like one at 19. Before a launch the spin is ignored, or a resting bomb
    // would explode.
    if (launched_ && body && body->angularVelocity() < kExplodeBelowSpin && !exploding_) StartSequence(Explode());
}

engine::Sequence HomeBomb::Explode() {
    // Set before the first wait, as Update checks it to avoid starting a second explosion during
    // the 0.3 + 0.9 seconds that follow.
    exploding_ = true;
    co_await engine::Wait::Seconds(kWaitBeforeExplodeAnimation);
    if (engine::Animator* animator = monsterAnim.Get()) animator->SetBool("Explode", true);
    co_await engine::Wait::Seconds(kExplodeAnimationLength);
    if (!gameObject().children().empty()) gameObject().children().front()->SetActive(false);
    Play(explosionSfx, 0.2f);
    if (explosion) {
        // Placed beside the bomb under the same parent, not below it, so it does not depend on the
        // bomb staying active.
        runtime().Instantiate(*explosion, {.parent = gameObject().parent(), .position = transform().position()});
    }
}

void HomeBomb::OnCollisionEnter(const engine::Collision& collision) {
    (void)collision;
    Play(hitSfx, 0.5f);
}

void HomeBomb::OnDisable() {
    if (auto* collider = GetComponent<engine::CircleCollider>()) collider->SetEnabled(false);
}

}  // namespace zb
