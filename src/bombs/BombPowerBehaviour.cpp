#include "bombs/BombPowerBehaviour.h"

#include "engine/core/GameObject.h"

namespace zb {

BombPowerBehaviour* BombPowerBehaviour::Of(const engine::GameObject& holder, BombKind kind) {
    for (BombPowerBehaviour* power : holder.GetComponents<BombPowerBehaviour>()) {
        if (power->kind() == kind) return power;
    }
    return nullptr;
}

}  // namespace zb
