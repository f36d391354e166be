// Tone generators shared by the effects and the music: each renders one
// note or hit into a fresh buffer that starts at the note's onset.
#pragma once

#include <cstdint>

#include "dsp.hpp"

namespace zb::soundgen {

// Two-operator FM bell; `ratio` sets the timbre (2 glassy, 3.5 bell-like),
// `brightness` the starting modulation index, `decay` the ring time (tau).
Buffer bellTone(double hz, double seconds, double decay, double ratio, double brightness);

// Additive plucked string / mallet: harmonics that die out faster the
// higher they are.
Buffer pluckTone(double hz, double seconds, double decay, double brightness);

// Soft square lead with a filter sweep and delayed vibrato.
Buffer leadTone(double hz, double gate, double release);

// Round bass: triangle plus a touch of filtered saw.
Buffer bassTone(double hz, double gate, double release);

// Brassy detuned saws with an opening filter ("bwah").
Buffer brassTone(double hz, double gate, double release);

Buffer kickDrum();
Buffer snareDrum(std::uint64_t seed);
Buffer hiHat(std::uint64_t seed, bool open);

// Formant voice: a saw source (plus breath noise) through three band-pass
// formants that follow the given curves over time (seconds).
struct VoiceShape {
  Curve pitchHz;
  Curve amplitude;
  Curve formant1;
  Curve formant2;
  Curve formant3;
  Curve breath;  // 0 voiced only, 1 noise only
  double vibratoHz = 5.5;
  double vibratoDepth = 0.0;  // fraction of the pitch
};
Buffer voiceTone(const VoiceShape& shape, double seconds, std::uint64_t seed);

}  // namespace zb::soundgen
