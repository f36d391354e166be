#pragma once
// Where the game's scenes and templates are registered and the run begins.

#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/core/AppIdentity.h"

namespace engine {
class Runtime;
}

namespace zb {

// The game as the engine names it: window title, program, data folder, log file.
engine::AppIdentity GameIdentity();

std::vector<std::string> GameFlags();
std::vector<std::string> GameFlagsWithValue();
std::string GameUsage();

// Why the command line cannot be run as asked ("" when it can): options
// that the chosen way of running would otherwise have to ignore.
std::string RefusedOptions(const engine::CommandLine& cl, bool displayAvailable);

// Registers every scene and template of the game with the runtime.
void RegisterGame(engine::Runtime& runtime);
// Records every level played and offers its tape as the proof of a new
// high score to the online leaderboard.
void RecordLevelsForTheLeaderboard(engine::Runtime& runtime);
// Runs the game as the command line asks; returns the exit code.
int RunGame(const engine::CommandLine& cl);

}  // namespace zb
