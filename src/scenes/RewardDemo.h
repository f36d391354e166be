#pragma once
// The reward demo: opens a level, taps the extra-bomb button as a person
// would, watches the house advertisement to its end and lets the roulette
// award a bomb, writing screenshots of the advertisement playing, of the
// roulette and of the awarded bomb on the hook (out/demo/reward-*.png).
// Headless it is deterministic; in a window it runs in real time, with the
// advertising client's real background loading.

#include "scenes/GameOptions.h"

namespace zb {

int RunRewardDemo(const GameOptions& options);

}  // namespace zb
