#include "scenes/LongLivedObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "services/GPGController.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"

namespace zb {

void EnsureLongLivedObjects(engine::Runtime& runtime) {
    // The leaderboard first: the game state reports the total score to it.
    if (!GPGController::gpgController()) runtime.CreateObject("GPGController").AddComponent<GPGController>();
    if (!EstadoJuego::estadoJuego()) runtime.CreateObject("EstadoJuego").AddComponent<EstadoJuego>();
    if (!SoundManager::soundManager()) runtime.CreateObject("SoundManager").AddComponent<SoundManager>();
}

}  // namespace zb
