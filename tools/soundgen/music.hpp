// The two background loops. Each buffer is exactly a whole number of bars
// and wraps seamlessly: notes and echoes that ring past the end are folded
// back onto the start, so playing it in a loop has no seam.
#pragma once

#include "dsp.hpp"

namespace zb::soundgen {

Buffer makeMenuMusic();   // home and level selection: 120 bpm, 8 bars, C major
Buffer makeLevelMusic();  // in a level: 125 bpm, 8 bars, G major

}  // namespace zb::soundgen
