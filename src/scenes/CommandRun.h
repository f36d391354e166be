#pragma once
// A command of the game's command line made ready to run: the command line
// its run takes and the hooks that drive it. The hooks own everything they
// use (one shared state, captured by value): in the browser they run frame
// by frame after the function that made them has returned, and nothing
// after RunApp runs there, so what the command does once its run has ended
// (print its result, write its file, choose its exit status) is its
// `finished` hook. A command refused before any frame (a bad argument) has
// no run, only its exit status.

#include <optional>

#include "engine/app/AppShell.h"
#include "engine/app/CommandLine.h"

namespace zb {

struct CommandRun {
    engine::CommandLine commandLine;
    engine::AppHooks hooks;
    std::optional<int> refused;  // the exit status of a command refused before its run

    static CommandRun Refused(int status);

    // Runs the game with the hooks (or answers the refusal) and returns the
    // exit status; in the browser it hands over to the page instead.
    int Run() const;
};

}  // namespace zb
