/*
 * Each explosion refills a countdown that Update spends frame by frame, placing the target at a
 * random offset until the time runs out, then restoring target and canvas. OnEnable reads the rest
 * position through camTransform, so Awake has to fill that reference first.
 */
#include "bombs/CameraShake.h"

#include "bombs/BombNotifications.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "support/NotificationCenter.h"

namespace zb {

CameraShake::CameraShake() : jitter_(engine::Random::MakeGenerator()) {}

void CameraShake::Awake() {
    if (!camTransform) camTransform.Reset(&gameObject());
}

void CameraShake::OnEnable() {
    actualShakeDuration = shakeDuration;
    if (engine::GameObject* shaken = camTransform.Get()) originalPos = shaken->transform().localPosition();
}

void CameraShake::Start() { NotificationCenter::DefaultCenter().AddObserver(*this, notify::kBombExplodes); }

void CameraShake::BombExplodes(const Notification&) {
    shakeEnabled = true;
    actualShakeDuration = shakeDuration;
    if (engine::ui::Canvas* canvas = gameCanvas.Get()) canvas->SetPlacement(engine::ui::CanvasPlacement::WorldSpace);
}

void CameraShake::Update() {
    if (!shakeEnabled) return;
    engine::Transform* t = camTransform ? &camTransform->transform() : nullptr;
    if (actualShakeDuration > 0.f) {
        // The offset is taken from originalPos, not from the current position, so the jitters do
        // not add up to a drift.
        if (t) t->SetLocalPosition(originalPos + jitter_.InsideUnitSphere() * shakeAmount);
        // A duration of 0.5 lasts half a second at factor 1 and a quarter at factor 2.
        actualShakeDuration -= runtime().time().deltaTime * decreaseFactor;
        return;
    }
    shakeEnabled = false;
    if (t) t->SetLocalPosition(originalPos);
    if (engine::ui::Canvas* canvas = gameCanvas.Get()) canvas->SetPlacement(engine::ui::CanvasPlacement::CameraSpace);
}

}  // namespace zb
