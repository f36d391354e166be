/*
 * Starts a game-time wait on each enable, then deactivates the whole scene object.
 */
#include "support/ADesactivar.h"

#include "engine/core/GameObject.h"

namespace zb {

void ADesactivar::OnEnable() { StartSequence(Deactive()); }

engine::Sequence ADesactivar::Deactive() {
    co_await engine::Wait::Seconds(lifeTime);
    gameObject().SetActive(false);
}

}  // namespace zb
