/*
 * Splits a flying bomb into three minis and keeps count until they have stopped. An accepted press
 * records the bomb in greenBomb, sets the count to three, spawns the minis from the bomb's
 * velocity and starts the fade. From there two paths run side by side: the fade only lowers the
 * bomb's alpha and deactivates it, while each mini that stops lowers the count. The last one takes
 * the bomb out of the level and posts the notification. Both paths reach the bomb through
 * greenBomb, so clearing it also ends a fade still running.
 */
#include "bombs/SplitPower.h"

#include <cmath>
#include <vector>

#include "bombs/Bomb.h"
#include "bombs/BombNotifications.h"
#include "bombs/LevelLink.h"
#include "bombs/MiniRelease.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
constexpr float kMiniGreenFanDegrees = 25.f;
constexpr float kGreenFadeStep = 0.1f;
constexpr float kPowerVolume = 0.6f;

// (d.x, d.y, 0) turned by `degrees` about the axis d x (1, 0, 0) = (0, 0, -d.y):
// counter-clockwise when the course points down, clockwise when it points
// up, not at all when it is level (the axis is then zero).
engine::Vec2 TurnAboutElevationAxis(engine::Vec2 d, float degrees) {
    // The sign mirrors the turn between falling and rising courses. A falling course (0.6, -0.8)
    // turned by 25 degrees becomes about (0.88, -0.47), its length unchanged.
    const float sense = d.y < 0.f ? 1.f : (d.y > 0.f ? -1.f : 0.f);
    const float radians = degrees * kDegreesToRadians * sense;
    const float c = std::cos(radians), s = std::sin(radians);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

}  // namespace

void SplitPower::OnPlayAreaPress(Bomb& bomb) {
    if (miniGBInMovement == 0 && !bomb.bombOnGround) OnPointerDownGreenBomb(bomb);
}

void SplitPower::OnPointerDownGreenBomb(Bomb& bomb) {
    greenBomb.Reset(&bomb.gameObject());
    // Matches the three spawn calls below, and being non-zero it makes OnPlayAreaPress ignore
    // further presses until the count is back at zero.
    miniGBInMovement = 3;
    if (auto* collider = bomb.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    SpawnMiniGreenBomb(bomb, -1);
    SpawnMiniGreenBomb(bomb, 0);
    SpawnMiniGreenBomb(bomb, 1);
    SoundManager::PlaySfx(greenPowerSfx, kPowerVolume);
    if (gameObject().activeInHierarchy()) StartSequence(FadeOutGreenBomb());
}

void SplitPower::SpawnMiniGreenBomb(Bomb& bomb, int32_t i) {
    engine::GameObject* made =
        ReleaseMiniAt(bomb, miniGreenBombPrefab, "no mini green bomb template: the green power releases nothing");
    if (!made) return;
    engine::GameObject& mini = *made;
    miniGreenBombClone.Reset(&mini);

    const engine::Rigidbody2D* flying = bomb.GetComponent<engine::Rigidbody2D>();
    const engine::Vec2 velocity = flying ? flying->velocity() : engine::Vec2{};
    const engine::Vec2 d = velocity.Normalized();
    miniGBTargetDirection = d;
    miniGBElevationAxis = {0.f, 0.f, -d.y};
    // The index -1, 0 or 1 gives -25, 0 or 25 degrees, so the middle mini keeps the bomb's own
    // course.
    miniGBReleaseAngle = kMiniGreenFanDegrees * static_cast<float>(i);
    miniGBReleaseSpeed = velocity.Length() * miniGreenBombSpeedFactor;
    miniGBReleaseVector = {TurnAboutElevationAxis(d, miniGBReleaseAngle), 0.f};
    if (auto* body = mini.GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(miniGBReleaseVector.xy() * miniGBReleaseSpeed);
}

engine::Sequence SplitPower::FadeOutGreenBomb() {
    for (;;) {
        // Looked up again after every wait, because the last mini's stop can clear the reference
        // between two frames.
        engine::GameObject* bomb = greenBomb.Get();
        if (!bomb) co_return;
        std::vector<engine::SpriteRenderer*> renderers = bomb->GetComponentsInChildren<engine::SpriteRenderer>();
        // The first renderer's alpha decides for all of them. From full opacity, steps of 0.1 take
        // about ten frames.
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

void SplitPower::DecreasesMiniGBInMovement() {
    // Never below zero: a count gone negative would keep the next green
    // bomb's power from ever firing.
    if (miniGBInMovement <= 0) return;
    miniGBInMovement -= 1;
    if (miniGBInMovement != 0) return;
    // The green bomb may already be gone (caught up in the extra bomb's capture).
    if (engine::GameObject* bomb = greenBomb.Get()) {
        // Cleared before the removal, so the fade finds no bomb when it next resumes; the local
        // pointer still serves the call below.
        greenBomb.Reset();
        if (LevelLink* level = LevelLink::Current()) level->RemoveBomb(*bomb);
        NotificationCenter::DefaultCenter().PostNotification(*this, notify::kMiniGBFinished);
    }
}

}  // namespace zb
