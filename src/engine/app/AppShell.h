#pragma once
// Runs the frame loop for the executable: a window in real time, or headless
// in deterministic time, until the player quits or the requested number of
// frames or seconds has passed, taking the requested screenshots on the way.
// SIGINT and SIGTERM end the run the same way as the player quitting: the
// loop stops between frames, every component's quit call runs, and RunApp
// returns 0.

#include <functional>

#include "engine/app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace engine {

struct AppHooks {
    // Registers scenes and loads the first one.
    std::function<void(Runtime&)> setup;
    // Adjusts the runtime's options before it is made.
    std::function<void(RuntimeOptions&)> options;
    // Called after every frame; returning false ends the run.
    std::function<bool(Runtime&)> afterFrame;
    // Called once when the run has ended (the runtime shut down), with the
    // loop's exit status; what it returns is the run's status. A command's
    // work after its run belongs here: in the browser nothing after RunApp
    // runs, and the hooks outlive the function that made them, so they must
    // own what they use (by value or shared), never refer to its locals.
    std::function<int(int status)> finished;
};

// The runtime options the command line asks for, for the program `identity`.
RuntimeOptions OptionsFrom(const AppIdentity& identity, const CommandLine& cl);
int RunApp(const AppIdentity& identity, const CommandLine& cl, const AppHooks& hooks);

}  // namespace engine
