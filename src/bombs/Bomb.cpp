/*
 * Carries a bomb from the hook through the pull, the throw and the explosion. Pointer events set
 * isPressed and Update moves the bomb with the finger; letting go starts Release, which lets the
 * spring throw the body and then sets launched. From then on Update watches the flight and ends it
 * through Explode, when the spin has dropped, or through Lost, when the bomb has left the view.
 * The flags isPressed, comebackToHook, launched and exploding decide which step may run, and both
 * endings hand the bomb to the level's RemoveBomb.
 */
#include "bombs/Bomb.h"

#include <string>

#include "bombs/BombKind.h"
#include "bombs/BombNotifications.h"
#include "bombs/GroundScript.h"
#include "bombs/LevelLink.h"
#include "bombs/PoolPick.h"
#include "bombs/PullGeometry.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerPosition.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

constexpr float kAnimatorStartDelayMax = 2.f;
// Explode waits these three times in turn: the explosion is placed 0.3 + 0.9 = 1.2 s after it
// begins and the bomb is removed at 1.7 s.
constexpr float kWaitBeforeExplodeAnimation = 0.3f;
constexpr float kExplodeAnimationTime = 0.9f;
constexpr float kWaitBeforeRemoval = 0.5f;

}  // namespace

Bomb::Bomb() : randomExplosion(engine::Random::MakeGenerator()) {}

void Bomb::PlaySfx(const Clip& clip, float volume) { SoundManager::PlaySfx(clip, volume); }

// An exact test: paused, slowed and sped-up time all refuse a new press or drag. Letting go is not
// tested, so a pull begun earlier can still end.
bool Bomb::TimeRunsNormally() const { return runtime().time().timeScale == 1.f; }

// ---------------------------------------------------------------- creation

void Bomb::Awake() {
    monsterAnim.Reset(gameObject().GetComponentInChildren<engine::Animator>(true));
    bombRig.Reset(GetComponent<engine::Rigidbody2D>());
    bombSpring.Reset(GetComponent<engine::SpringJoint>());
    myCircleCollider2D.Reset(GetComponent<engine::CircleCollider>());

    if (engine::GameObject* hook = runtime().FindWithTag(tags::kHook))
        hookRig.Reset(hook->GetComponent<engine::Rigidbody2D>());
    if (!hookRig)
        engine::Log::Error("bomb '" + gameObject().name() + "' found no hook (tag \"" + std::string(tags::kHook) +
                           "\" with a body)");
    if (LevelLink* level = LevelLink::Current()) {
        rightHang.Reset(level->GetRightHang());
        leftHang.Reset(level->GetLeftHang());
    }
    maxDistancePoint.Reset(runtime().FindWithTag(tags::kMaxPoint));
    explosionsContainer.Reset(runtime().FindWithTag(tags::kExplosionsContainer));
    explosionsPool.clear();
    if (explosionsContainer) {
        for (engine::CircleCollider* explosion :
             explosionsContainer->GetComponentsInChildren<engine::CircleCollider>(true)) {
            // The container may hold other circle colliders; only tagged ones may be placed as
            // explosions.
            if (explosion->gameObject().CompareTag(tags::kExplosion)) explosionsPool.emplace_back(explosion);
        }
    }
    StartSequence(StartAnimator());
}

engine::Sequence Bomb::StartAnimator() {
    co_await engine::Wait::Seconds(engine::Random::Range(0.f, kAnimatorStartDelayMax));
    if (monsterAnim) monsterAnim->SetEnabled(true);
}

// ---------------------------------------------------------------- on and off the hook

void Bomb::OnEnable() {
    // Joined here rather than in Awake, so a bomb that is switched on again gets its spring back
    // as well as its collider.
    if (bombSpring) bombSpring->SetConnectedBody(hookRig.Get());
    if (hookRig && maxDistancePoint) {
        // The longest pull is the height of the hook above the marker, less the margin: with the
        // hook at y 2 and the marker at y -1 it is 3 - kDragMargin. Without either object the
        // earlier value stays.
        maxDragDistance =
            (hookRig->transform().position().y - maxDistancePoint->transform().position().y) - kDragMargin;
    }
    if (myCircleCollider2D) myCircleCollider2D->SetEnabled(true);
    if (bombSpring) bombSpring->SetEnabled(true);
    LineRendererSetup();
}

void Bomb::OnDisable() {
    if (myCircleCollider2D) myCircleCollider2D->SetEnabled(false);
}

// Point 0 of each band stays at its own hang and point 1 starts at the hook; LineRendererUpdate
// later moves only point 1. The origin stored here supplies the depth used there, so this has to
// run first.
void Bomb::LineRendererSetup() {
    if (!rightHang || !leftHang || !hookRig) return;
    const engine::Vec3 hook = hookRig->transform().position();
    rightHang->SetPosition(0, rightHang->transform().position());
    leftHang->SetPosition(0, leftHang->transform().position());
    rightHang->SetPosition(1, hook);
    leftHang->SetPosition(1, hook);
    rightHang->SetEnabled(true);
    leftHang->SetEnabled(true);
    leftToBomb.origin = rightHang->transform().position();
}

void Bomb::LineRendererUpdate() {
    if (!rightHang || !leftHang) return;
    const engine::Vec2 bomb = transform().position().xy();
    const engine::Vec2 anchor = rightHang->transform().position().xy();
    // Direction times length gives back the bomb's own place: from an anchor at (0, 0) to a bomb
    // at (3, 4) it is (0.6, 0.8) * 5 = (3, 4). Both bands end there.
    leftToBomb.direction = (bomb - anchor).Normalized();
    // The bomb's x and y at the depth of the band's anchor.
    const engine::Vec2 end = anchor + leftToBomb.direction * (bomb - anchor).Length();
    const engine::Vec3 point{end, leftToBomb.origin.z};
    rightHang->SetPosition(1, point);
    leftHang->SetPosition(1, point);
}

// ---------------------------------------------------------------- input

void Bomb::OnPointerDown(const engine::PointerEvent&) {
    if (launched || !TimeRunsNormally()) return;
    isPressed = true;
    // Kinematic, so that the spring and gravity do not pull against the finger while FollowFinger
    // sets the position.
    if (bombRig) bombRig->SetBodyType(engine::BodyType::Kinematic);
    if (LevelLink* level = LevelLink::Current()) level->ShowArrow(*this);
}

void Bomb::OnPointerDrag(const engine::PointerEvent&) {
    // isDragged makes the rubber sound play on the first drag event and not on those that follow.
    if (isDragged || !TimeRunsNormally()) return;
    isDragged = true;
    PlaySfx(rubberSfx, 0.3f);
}

void Bomb::OnPointerUp(const engine::PointerEvent&) {
    // A pull cancelled by FollowFinger has already cleared isPressed, so lifting the finger
    // afterwards throws nothing.
    if (!isPressed || comebackToHook) return;
    isPressed = false;
    if (bombRig) bombRig->SetBodyType(engine::BodyType::Dynamic);
    if (LevelLink* level = LevelLink::Current()) level->HideArrow();
    StartSequence(Release());
}

// ---------------------------------------------------------------- frame tick

void Bomb::FollowFinger() {
    if (!hookRig) return;
    const engine::Vec2 finger = engine::PointerWorldPosition(runtime());
    const engine::Vec2 hook = hookRig->position();
    const PullStep step = PullTarget(finger, hook, maxDragDistance);
    // The pull is given up without a throw: from here ReturnToHook moves the bomb, not the finger.
    if (step.cancelled) {
        isPressed = false;
        comebackToHook = true;
        return;
    }
    transform().SetPosition({step.target, transform().position().z});
}

void Bomb::ReturnToHook() {
    if (!hookRig) {
        comebackToHook = false;
        return;
    }
    const engine::Vec2 hook = hookRig->position();
    const engine::Vec2 here = transform().position().xy();
    // The exact comparison depends on MoveTowards landing on the hook itself instead of stepping
    // past it. The flag is cleared in the Update after the arrival.
    if (here == hook) {
        comebackToHook = false;
        return;
    }
    const engine::Vec2 next = engine::math::MoveTowards(here, hook, kReturnSpeed * runtime().time().deltaTime);
    transform().SetPosition({next, transform().position().z});
}

void Bomb::Update() {
    if (isPressed) FollowFinger();
    if (comebackToHook) ReturnToHook();
    if (!launched) LineRendererUpdate();
    // Tested before the spin, and returning, so that a bomb out of view is removed without also
    // starting an explosion.
    if (launched && !exploding && LeftThePlayArea()) {
        Lost();
        return;
    }
    if (launched && bombRig && bombRig->angularVelocity() < kExplodeBelowSpin && !exploding) StartSequence(Explode());
}

bool Bomb::LeftThePlayArea() const {
    const engine::Camera* camera = engine::Camera::Main(runtime());
    // A bomb whose power has split it (its collider off) is retired by its minis.
    if (!camera || !bombRig || !myCircleCollider2D || !myCircleCollider2D->enabled()) return false;
    const engine::Rect view = camera->WorldView();
    const engine::Vec2 at = transform().position().xy();
    const engine::Vec2 velocity = bombRig->velocity();
    // Being outside is not enough; the bomb must also not be heading back. Beyond the right edge
    // with a velocity of -1 in x it stays in play, with 0 or more it is lost. The top has no test,
    // since a bomb up there can fall back into view.
    return (at.y < view.y - kLostMargin && velocity.y <= 0.f) ||
           (at.x < view.x - kLostMargin && velocity.x <= 0.f) ||
           (at.x > view.x + view.width + kLostMargin && velocity.x >= 0.f);
}

void Bomb::Lost() {
    // Set although nothing explodes: it stops Update from retiring the bomb a second time or
    // starting Explode.
    exploding = true;
    if (bombRig) bombRig->SetBodyType(engine::BodyType::Kinematic);
    if (bombRig) bombRig->SetVelocity({0.f, 0.f});
    if (LevelLink* level = LevelLink::Current()) level->RemoveBomb(gameObject());
}

// ---------------------------------------------------------------- release

engine::Sequence Bomb::Release() {
    if (LevelLink* level = LevelLink::Current()) level->IsBombOnTheHook(false);
    if (myCircleCollider2D) myCircleCollider2D->SetRadius(kFlightColliderRadius);
    PlaySfx(woosh, 1.f);
    PlaySfx(wooHoo, 1.f);

    // Meanwhile the spring pulls the now dynamic body towards the hook: the throw.
    co_await engine::Wait::Seconds(releaseTime);

    if (auto* trail = GetComponent<engine::TrailRenderer>()) trail->SetEmitting(true);
    // Left on, the spring would go on pulling the flying bomb back to the hook.
    if (bombSpring) bombSpring->SetEnabled(false);
    if (bombRig) bombRig->SetAngularVelocity(FactsOfBomb(gameObject().name()).releaseSpin);
    if (LevelLink* level = LevelLink::Current()) level->DisableHangs();
    // Set after the spin, with no wait between them: once it is true, Update compares the spin
    // with kExplodeBelowSpin, and a bomb not yet spun could explode at once. Until then the bands
    // still follow the bomb.
    launched = true;
}

// ---------------------------------------------------------------- explosion

void Bomb::TimeToExplode() {
    if (bombRig) bombRig->SetAngularVelocity(0.f);
    StartSequence(Explode());
}

void Bomb::BombStopped() {
    if (bombRig) {
        bombRig->SetVelocity({0.f, 0.f});
        bombRig->SetAngularVelocity(0.f);
        // Held where it touched: under gravity it would otherwise sink
        // through the ground (a trigger) before its explosion is placed.
        bombRig->SetBodyType(engine::BodyType::Kinematic);
    }
    bombOnGround = true;
}

engine::Sequence Bomb::Explode() {
    // Raised before the first wait, so the Updates that run during the sequence do not start
    // another.
    exploding = true;
    co_await engine::Wait::Seconds(kWaitBeforeExplodeAnimation);

    if (monsterAnim) monsterAnim->SetBool("Explode", true);
    co_await engine::Wait::Seconds(kExplodeAnimationTime);

    // Child 0 has to be the bomb's picture. Only that is hidden; the bomb object is still needed
    // for the steps below.
    if (engine::GameObject* picture = gameObject().GetChild(0)) picture->SetActive(false);
    PlaySfx(explosionSfx, 0.2f);
    // Placed before the notification goes out, so an observer already finds lastSpawnedExplosion
    // pointing at this explosion.
    SpawnExplosion();
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kBombExplodes, &transform());
    co_await engine::Wait::Seconds(kWaitBeforeRemoval);

    if (LevelLink* level = LevelLink::Current()) level->RemoveBomb(gameObject());
}

void Bomb::SpawnExplosion() {
    // A free member at random; when every one is still showing, the one
    // placed longest ago is taken back and starts over here.
    const engine::Vec3 here = transform().position();
    engine::CircleCollider* explosion =
        PlaceFromPool(explosionsPool, randomExplosion, [&here](engine::CircleCollider& chosen) {
            engine::Transform& placed = chosen.transform();
            // Only x and y come from the bomb; the explosion keeps its own depth.
            placed.SetPosition({here.x, here.y, placed.position().z});
            chosen.SetEnabled(true);
            GroundScript::explosions.Remove(chosen.gameObject());
        });
    // Nothing was placed, as with an empty pool; lastSpawnedExplosion keeps its earlier value and
    // Explode carries on to the removal.
    if (!explosion) {
        engine::Log::Error("bomb '" + gameObject().name() + "' has no explosion object to place");
        return;
    }
    lastSpawnedExplosion.Reset(explosion);
}

// ---------------------------------------------------------------- contacts

void Bomb::OnCollisionEnter(const engine::Collision&) { PlaySfx(hitSfx, 0.5f); }

}  // namespace zb
