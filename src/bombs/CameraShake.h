#pragma once
// Shakes the level's camera whenever a bomb (full-size or mini) explodes: on
// "BombExplodes" the camera jitters around its rest position for
// `shakeDuration` seconds of game time (a new explosion restarts the full
// length), then stands exactly at rest again. While it shakes, the game's
// interface canvas is left in the world where it was instead of following
// the camera, so the interface does not shake with it.

#include "bombs/BombNotifications.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "support/NotificationReceiver.h"

namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace zb {

class CameraShake : public engine::Component, public NotificationReceiver<CameraShake> {
public:
    CameraShake();

    // --- set on the camera's object --------------------------------------------
    // The object whose local position is shaken; this behaviour's own when empty.
    engine::Ref<engine::GameObject> camTransform;
    engine::Ref<engine::ui::Canvas> gameCanvas;
    float shakeDuration = 0.5f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.f;

    // --- state --------------------------------------------------------------------
    float actualShakeDuration = 0.f;
    engine::Vec3 originalPos{};
    bool shakeEnabled = false;

    void BombExplodes(const Notification& notification);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static constexpr NotificationHandler<CameraShake> kNotificationHandlers[] = {
        {notify::kBombExplodes, &CameraShake::BombExplodes},
    };

private:
    engine::RandomGenerator jitter_;
};

}  // namespace zb
