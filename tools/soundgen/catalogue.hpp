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

struct ClipRecipe {
  std::string_view name;  // file stem, lower snake case
  ClipKind kind;
  Buffer (*render)();
};

std::span<const ClipRecipe> clipCatalogue();

// One-shots: DC removed, 1 ms fade-in and 10 ms fade-out so neither edge
// clicks, peak at -1 dBFS. Loops are left as the music made them.
std::vector<std::int16_t> finishClip(Buffer raw, ClipKind kind);

}  // namespace zb::soundgen
