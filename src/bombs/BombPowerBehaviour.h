#pragma once
// The power of one kind of bomb: what the player's finger on the play area
// (the full-screen surface under the level's interface) does to a bomb of
// that kind in flight. One behaviour per power sits on the level
// controller's object, put there by the level scene's assembly; the level
// hands every press and drag on the play area to the power of the bomb in
// play while it is off the hook, and tells the power when one of its bombs
// comes first in the queue. A power keeps its state for the whole level, as
// the level does, and reaches the level only through LevelLink.
//
// A new kind with a new power: its row in BombKind.h, its behaviour here
// beside the others, its template row in the level scene.

#include "bombs/BombKind.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
struct PointerEvent;
}  // namespace engine

namespace zb {

class Bomb;

class BombPowerBehaviour : public engine::Component {
public:
    // The kind whose bombs have this power.
    virtual BombKind kind() const = 0;

    // A press, a drag's start, a drag step on the play area, while `bomb`
    // (of this power's kind, the bomb last pressed) is off the hook.
    virtual void OnPlayAreaPress(Bomb&) {}
    virtual void OnPlayAreaBeginDrag(Bomb&, const engine::PointerEvent&) {}
    virtual void OnPlayAreaDrag(Bomb&, const engine::PointerEvent&) {}
    // A bomb of this kind has come first in the queue, on its way to the hook.
    virtual void BombComesFirst(engine::GameObject&) {}
    // One of the mini bombs this power released has stopped for good.
    virtual void MiniStopped() {}

    // The power of `kind` among the behaviours of `holder`, or nullptr.
    static BombPowerBehaviour* Of(const engine::GameObject& holder, BombKind kind);
};

}  // namespace zb
