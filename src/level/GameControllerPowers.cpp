// The powers of the special bombs in flight, fired from the play area (the
// full-screen surface under the level's interface): a drag steers a ghost
// bomb; a tap splits a green bomb into three sticky mini bombs, or drops one
// of a purple bomb's three mini bombs.

#include <cmath>
#include <string>

#include "bombs/Bomb.h"
#include "bombs/BombKind.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/MiniPurpleBomb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameController.h"
#include "level/GhostSteering.h"
#include "level/LevelNotifications.h"
#include "support/NotificationCenter.h"

namespace zb {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
constexpr float kMiniGreenFanDegrees = 25.f;
constexpr float kGreenFadeStep = 0.1f;
constexpr float kPowerVolume = 0.6f;

// Every circle collider among the mini explosions' container and its
// descendants, inactive ones included: a mini bomb's explosion pool.
std::vector<engine::Ref<engine::CircleCollider>> MiniExplosionPool(const GameController::ObjectRef& container) {
    std::vector<engine::Ref<engine::CircleCollider>> pool;
    if (const engine::GameObject* c = container.Get()) {
        for (engine::CircleCollider* member : c->GetComponentsInChildren<engine::CircleCollider>(true)) {
            pool.emplace_back(member);
        }
    }
    return pool;
}

// (d.x, d.y, 0) turned by `degrees` about the axis d x (1, 0, 0) = (0, 0, -d.y):
// counter-clockwise when the course points down, clockwise when it points
// up, not at all when it is level (the axis is then zero).
engine::Vec2 TurnAboutElevationAxis(engine::Vec2 d, float degrees) {
    const float sense = d.y < 0.f ? 1.f : (d.y > 0.f ? -1.f : 0.f);
    const float radians = degrees * kDegreesToRadians * sense;
    const float c = std::cos(radians), s = std::sin(radians);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

engine::Vec3 ScreenPointToWorld(const engine::Runtime& runtime, engine::Vec3 screen) {
    const engine::Camera* camera = engine::Camera::Main(runtime);
    if (!camera) return {};
    return engine::Vec3{camera->ScreenToWorld(screen.xy()), 0.f};
}

}  // namespace

// ---------------------------------------------------------------- ghost steering

// Steering is live from a ghost bomb's release until the next bomb is ready.
static bool SteersAGhost(const GameController& controller) {
    const Bomb* bomb = controller.actualBomb.Get();
    return !controller.isBombOnTheHook && bomb && FactsOfBomb(bomb->gameObject().name()).power == BombPower::Steer;
}

void GameController::OnBeginDrag(const engine::PointerEvent& event) {
    if (!SteersAGhost(*this)) return;
    ghostBombInitialPoint = {event.position, 0.f};
    ghostBombInitialPosition = ScreenPointToWorld(runtime(), ghostBombInitialPoint);
}

void GameController::OnDrag(const engine::PointerEvent& event) {
    if (!SteersAGhost(*this)) return;
    engine::Rigidbody2D* body = actualBombRB.Get();
    if (!body || body->velocity().Length() == 0.f) return;  // a resting ghost bomb is not steered
    ghostBombCursorPoint = {event.position, 0.f};
    ghostBombCursorPosition = ScreenPointToWorld(runtime(), ghostBombCursorPoint);
    ghostBombDirection = ghostBombCursorPosition - ghostBombInitialPosition;
    const engine::Vec2 force = GhostSteering::Force(body->velocity(), ghostBombDirection.xy(), body->drag());
    ghostBombForce = {force, 0.f};
    body->SetDrag(body->drag() + GhostSteering::kDragPerUpdate);
    body->AddForce(force);
}

// ---------------------------------------------------------------- tap dispatch

void GameController::OnPointerDown(const engine::PointerEvent&) {
    if (isBombOnTheHook) return;
    // A press that finds the hook empty says why, when another bomb is coming.
    if (levelBombs.size() >= 2 && !isLevelFinished) ShowReloading(true);
    Bomb* bomb = actualBomb.Get();
    if (!bomb) return;
    const BombKindFacts& facts = FactsOfBomb(bomb->gameObject().name());
    if (facts.power == BombPower::Split && miniGBInMovement == 0 && !bomb->bombOnGround) {
        OnPointerDownGreenBomb();
        return;
    }
    if (facts.power == BombPower::Drop && !bomb->exploding &&
        bomb->transform().localPosition().y > kPurpleDropAboveLocalY && miniPBLaunched < facts.marks) {
        OnPointerDownPurpleBomb();
    }
}

// ---------------------------------------------------------------- green power

void GameController::OnPointerDownGreenBomb() {
    Bomb* bomb = actualBomb.Get();
    if (!bomb) return;
    greenBomb.Reset(&bomb->gameObject());
    miniGBInMovement = 3;
    if (auto* collider = bomb->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    SpawnMiniGreenBomb(-1);
    SpawnMiniGreenBomb(0);
    SpawnMiniGreenBomb(1);
    PlaySfx(greenPowerSfx, kPowerVolume);
    Run(FadeOutGreenBomb());
}

// A mini bomb of `Mini`'s kind made from `prefab` where the flying bomb is,
// with the mini explosions' pool; nullptr (and `missing` logged) without a
// flying bomb or a template.
template <class Mini> engine::GameObject* GameController::SpawnMiniAtBomb(const std::optional<engine::Template>& prefab,
                                                                          const char* missing) {
    Bomb* bomb = actualBomb.Get();
    if (!bomb || !prefab) {
        engine::Log::Error(missing);
        return nullptr;
    }
    engine::InstantiateParams params;
    params.parent = baseGame.Get();
    params.position = bomb->transform().position();
    params.rotation = 0.f;
    params.active = true;
    engine::GameObject& mini = runtime().Instantiate(*prefab, params);
    if (auto* behaviour = mini.GetComponent<Mini>())
        behaviour->explosionsPool = MiniExplosionPool(miniExplosionsContainer);
    return &mini;
}

void GameController::SpawnMiniGreenBomb(int32_t i) {
    engine::GameObject* made = SpawnMiniAtBomb<MiniGreenBomb>(
        miniGreenBombPrefab, "no mini green bomb template: the green power releases nothing");
    if (!made) return;
    engine::GameObject& mini = *made;
    miniGreenBombClone.Reset(&mini);

    const engine::Vec2 velocity = actualBombRB ? actualBombRB->velocity() : engine::Vec2{};
    const engine::Vec2 d = velocity.Normalized();
    miniGBTargetDirection = d;
    miniGBElevationAxis = {0.f, 0.f, -d.y};
    miniGBReleaseAngle = kMiniGreenFanDegrees * static_cast<float>(i);
    miniGBReleaseSpeed = velocity.Length() * miniGreenBombSpeedFactor;
    miniGBReleaseVector = {TurnAboutElevationAxis(d, miniGBReleaseAngle), 0.f};
    if (auto* body = mini.GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(miniGBReleaseVector.xy() * miniGBReleaseSpeed);
}

engine::Sequence GameController::FadeOutGreenBomb() {
    for (;;) {
        engine::GameObject* bomb = greenBomb.Get();
        if (!bomb) co_return;
        std::vector<engine::SpriteRenderer*> renderers = bomb->GetComponentsInChildren<engine::SpriteRenderer>();
        if (renderers.empty() || renderers.front()->color().a <= 0.f) {
            bomb->SetActive(false);
            co_return;
        }
        for (engine::SpriteRenderer* renderer : renderers) {
            greenBombtmpColor = renderer->color();
            greenBombtmpColor.a -= kGreenFadeStep;
            renderer->SetColor(greenBombtmpColor);
        }
        co_await engine::Wait::EndOfFrame();
    }
}

void GameController::DecreasesMiniGBInMovement() {
    // Never below zero: a count gone negative would keep the next green
    // bomb's power from ever firing.
    if (miniGBInMovement <= 0) return;
    miniGBInMovement -= 1;
    if (miniGBInMovement != 0) return;
    // The green bomb may already be gone (caught up in the extra bomb's capture).
    if (engine::GameObject* bomb = greenBomb.Get()) {
        greenBomb.Reset();
        RemoveBomb(*bomb);
        NotificationCenter::DefaultCenter().PostNotification(*this, notify::kMiniGBFinished);
    }
}

// ---------------------------------------------------------------- purple power

void GameController::OnPointerDownPurpleBomb() {
    engine::GameObject* made = SpawnMiniAtBomb<MiniPurpleBomb>(
        miniPurpleBombPrefab, "no mini purple bomb template: the purple power drops nothing");
    if (!made) return;
    engine::GameObject& mini = *made;
    miniPurpleBombClone.Reset(&mini);
    Bomb* bomb = actualBomb.Get();

    engine::GameObject* picture = bomb->gameObject().GetChild(0);
    purpleBombAnimator.Reset(picture);
    if (picture && picture->childCount() > 0) {
        engine::GameObject* marks = picture->GetChild(picture->childCount() - 1);
        if (engine::GameObject* mark = marks->GetChild(static_cast<size_t>(miniPBLaunched))) mark->SetActive(false);
    }
    miniPBLaunched += 1;
    PlaySfx(purplePowerSfx, kPowerVolume);
}

}  // namespace zb
