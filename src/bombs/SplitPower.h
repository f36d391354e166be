#pragma once
// The green bomb's power: a tap on the play area while it flies splits it
// into three mini green bombs (MiniGreenBomb) fanned 25 degrees apart about
// its course at 0.8 of its speed; the bomb itself stops colliding and fades
// out. Once all three minis have stopped for good the green bomb is spent
// and "MiniGBFinished" is posted. One split at a time: a tap while minis are
// still moving, or on a bomb the ground has stopped, does nothing.

#include <cstdint>
#include <memory>
#include <optional>

#include "bombs/BombPowerBehaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
}

namespace zb {

class SplitPower : public BombPowerBehaviour {
public:
    BombKind kind() const override { return BombKind::Green; }

    void OnPlayAreaPress(Bomb& bomb) override;
    void MiniStopped() override { DecreasesMiniGBInMovement(); }

    void OnPointerDownGreenBomb(Bomb& bomb);
    void SpawnMiniGreenBomb(Bomb& bomb, int32_t i);
    engine::Sequence FadeOutGreenBomb();
    // A mini green bomb has stopped for good; the last one retires the green bomb.
    void DecreasesMiniGBInMovement();

    // --- set by the template row -------------------------------------------------
    std::optional<engine::Template> miniGreenBombPrefab;
    std::shared_ptr<const engine::AudioClip> greenPowerSfx;  // the split
    float miniGreenBombSpeedFactor = 0.8f;

    // --- state --------------------------------------------------------------------
    engine::Ref<engine::GameObject> miniGreenBombClone;  // the mini made last
    engine::Vec2 miniGBTargetDirection{};
    engine::Vec3 miniGBElevationAxis{};
    float miniGBReleaseAngle = 0.f;
    float miniGBReleaseSpeed = 0.f;
    engine::Vec3 miniGBReleaseVector{};
    int32_t miniGBInMovement = 0;
    engine::Color greenBombtmpColor{};
    engine::Ref<engine::GameObject> greenBomb;  // the green bomb whose minis are out
};

}  // namespace zb
