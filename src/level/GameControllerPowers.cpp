// The play area (the full-screen surface under the level's interface): its
// presses and drags go to the power of the bomb in play, which lives with
// the bombs (bombs/BombPowerBehaviour.h): a drag steers a ghost bomb; a tap
// splits a green bomb into three sticky mini bombs, or drops one of a purple
// bomb's three mini bombs.

#include "bombs/Bomb.h"
#include "bombs/BombKind.h"
#include "bombs/BombPowerBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvent.h"
#include "level/GameController.h"

namespace zb {

BombPowerBehaviour* GameController::PowerOf(BombKind kind) const {
    return BombPowerBehaviour::Of(gameObject(), kind);
}

// The power of the bomb last pressed, from its release until the next bomb
// is ready on the hook; nullptr otherwise or for a kind without a power.
static BombPowerBehaviour* PowerInPlay(const GameController& controller, Bomb*& bomb) {
    bomb = controller.isBombOnTheHook ? nullptr : controller.actualBomb.Get();
    return bomb ? controller.PowerOf(KindOfBomb(bomb->gameObject().name())) : nullptr;
}

void GameController::OnBeginDrag(const engine::PointerEvent& event) {
    Bomb* bomb = nullptr;
    if (BombPowerBehaviour* power = PowerInPlay(*this, bomb)) power->OnPlayAreaBeginDrag(*bomb, event);
}

void GameController::OnDrag(const engine::PointerEvent& event) {
    Bomb* bomb = nullptr;
    if (BombPowerBehaviour* power = PowerInPlay(*this, bomb)) power->OnPlayAreaDrag(*bomb, event);
}

void GameController::OnPointerDown(const engine::PointerEvent&) {
    if (isBombOnTheHook) return;
    // A press that finds the hook empty says why, when another bomb is coming.
    if (levelBombs.size() >= 2 && !fields_.isLevelFinished) ShowReloading(true);
    Bomb* bomb = nullptr;
    if (BombPowerBehaviour* power = PowerInPlay(*this, bomb)) power->OnPlayAreaPress(*bomb);
}

}  // namespace zb
