#pragma once
// The headless demo: the autoplay player solves a level of world 1, then
// plays the found shots once more with drawing on, writing screenshots of
// the aiming, a blast and the end panel. It prints where they are and the
// result, and exits 0.

#include <cstdint>

#include "scenes/GameOptions.h"

namespace zb {

inline constexpr int32_t kDemoWorld = 1;
inline constexpr int32_t kDemoLevel = 6;

int RunHeadlessDemo(const GameOptions& options);

}  // namespace zb
