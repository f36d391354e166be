#include "support/GameLanguage.h"

#include "state/EstadoJuego.h"

namespace zb {

bool GameInEnglish() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    return state && state->languageDetected == 1;
}

}  // namespace zb
