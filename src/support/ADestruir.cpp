/*
 * Hands the delayed removal to the runtime, so no sequence is needed here.
 */
#include "support/ADestruir.h"

#include "engine/core/Runtime.h"

namespace zb {

void ADestruir::Start() { runtime().Destroy(gameObject(), lifeTime); }

}  // namespace zb
