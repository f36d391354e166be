#pragma once
// Writable fields of the game state, for tests (and benchmarks) that set up
// a situation directly: a level already won, a language, a key in hand.
// Outside the tests the fields are written only through the state's own
// operations.
//
//   zb::StateFields(state).languageDetected = 0;

#include "state/EstadoJuego.h"

namespace zb {

struct EstadoJuegoTestAccess {
    static auto& Fields(EstadoJuego& state) { return state.fields_; }
};

inline auto& StateFields(EstadoJuego& state) { return EstadoJuegoTestAccess::Fields(state); }

}  // namespace zb
