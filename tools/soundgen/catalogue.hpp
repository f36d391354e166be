// The list of every clip the game ships, and how a raw synthesised buffer
// becomes the final 16-bit samples.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dsp.hpp"

namespace zb::soundgen {

enum class ClipKind {
  OneShot,  // starts and ends on silence
  Loop,     // music: its end joins its start
};

// How loud a one-shot is heard: the game plays it at `playVolume`, and the
// engine raises the whole mix by kMixGainDb before its limiter (see
// engine/audio/AudioSystem.h), so the file's peak is set to
// heardPeakDb - volume in dB - kMixGainDb (at most -1 dBFS). Events that
// matter (blasts, praise) are heard louder than clicks and ticks; a single
// sound never reaches the limiter, which only acts when sounds pile up.
struct Mastering {
  double playVolume = 1.0;
  double heardPeakDb = -9.0;
  bool dense = false;  // compressed first, for a fuller body (the blasts)
};

struct ClipRecipe {
  std::string_view name;  // file stem, lower snake case
  ClipKind kind;
  Buffer (*render)();
  Mastering mastering{};  // one-shots only: loops are mastered by the music
};

// The gain the engine applies to the whole mix, in dB.
inline constexpr double kMixGainDb = 12.0;

std::span<const ClipRecipe> clipCatalogue();

// The peak a one-shot's file gets from its mastering, in dBFS.
double filePeakDb(const Mastering& mastering);

// One-shots: DC removed, 1 ms fade-in and 10 ms fade-out so neither edge
// clicks, peak set by the mastering. Loops are left as the music made them.
std::vector<std::int16_t> finishClip(Buffer raw, const ClipRecipe& recipe);

}  // namespace zb::soundgen
