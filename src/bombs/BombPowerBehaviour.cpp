#include "bombs/BombPowerBehaviour.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

namespace zb {

BombPowerBehaviour* BombPowerBehaviour::Of(const engine::GameObject& holder, BombKind kind) {
    BombPowerBehaviour* found = nullptr;
    for (BombPowerBehaviour* power : holder.GetComponents<BombPowerBehaviour>()) {
        if (power->kind() != kind) continue;
        // The scene's assembly gives each kind one power; a second would never be asked.
        ZB_ASSERT(!found, "two powers for one bomb kind on the level's object", found);
        found = power;
    }
    return found;
}

}  // namespace zb
