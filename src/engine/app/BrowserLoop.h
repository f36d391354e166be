#pragma once
// The browser build's frame loop: the page calls one frame at a time
// (emscripten_set_main_loop on requestAnimationFrame), so the loop cannot be
// a loop of our own. The runtime and the hooks move to the heap and live
// until the game quits (or its --frames / --seconds run out); the page then
// hears of it through Module.zbEnded, with the run's status (what the
// `finished` hook answered) in Module.zbExitStatus. The caller's code after
// RunApp never runs in the browser. Every frame's drawing time is kept for
// the page in Module.zbFrameStats.

#include "engine/app/AppShell.h"

namespace engine {

// Starts the game in the page; the browser drives it from then on, and the
// call unwinds to the browser instead of returning.
int RunAppInBrowser(const AppIdentity& identity, const CommandLine& cl, const AppHooks& hooks);

}  // namespace engine
