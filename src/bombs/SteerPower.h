#pragma once
// The ghost bomb's power: a drag on the play area steers it in flight. The
// push (GhostSteering) goes toward where the finger is relative to where the
// drag began; each push also thickens the bomb's drag. A resting ghost bomb
// is not steered.

#include "bombs/BombPowerBehaviour.h"
#include "engine/core/Math.h"

namespace zb {

class SteerPower : public BombPowerBehaviour {
public:
    BombKind kind() const override { return BombKind::Ghost; }

    void OnPlayAreaBeginDrag(Bomb& bomb, const engine::PointerEvent& event) override;
    void OnPlayAreaDrag(Bomb& bomb, const engine::PointerEvent& event) override;

    // The pointer's points in screen pixels and in the world, the drag's
    // course and the last push.
    engine::Vec3 ghostBombInitialPoint{};
    engine::Vec3 ghostBombCursorPoint{};
    engine::Vec3 ghostBombInitialPosition{};
    engine::Vec3 ghostBombCursorPosition{};
    engine::Vec3 ghostBombDirection{};
    engine::Vec3 ghostBombForce{};
};

}  // namespace zb
