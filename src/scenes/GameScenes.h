#pragma once
// Where the game's scenes and templates are registered and the run begins.

#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "scenes/GameOptions.h"

namespace engine {
class Runtime;
}

namespace zb {

// The game as the engine names it: window title, program, data folder, log file.
engine::AppIdentity GameIdentity();

// Registers every scene and template of the game with the runtime.
void RegisterGame(engine::Runtime& runtime);
// Records every level played and offers its tape as the proof of a new
// high score to the online leaderboard.
void RecordLevelsForTheLeaderboard(engine::Runtime& runtime);
// Runs the game as the options ask (read and accepted by ReadGameOptions);
// returns the exit code.
int RunGame(const GameOptions& options);

}  // namespace zb
