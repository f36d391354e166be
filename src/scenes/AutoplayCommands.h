#pragma once
// The command-line faces of the autoplay player:
//   --autoplay --level W-L   solves one level headless and prints the result;
//                            with a display it then plays the found shots in
//                            a window so a person can watch;
//   --autoplay-world W       solves every level of world W and prints a table
//                            (exit code 1 when a level stays below 90 %);
//   --difficulty-world W     the expert's result and the noisy players' win
//                            rates per level of world W.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"
#include "scenes/GameOptions.h"
#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/LevelReplay.h"
#include "scenes/CommandRun.h"

namespace engine {
class Runtime;
}

namespace zb {

// Makes (world, level) the current level and asks for the level scene, in a
// runtime where nothing of the game is registered yet.
void OpenLevel(engine::Runtime& runtime, int32_t world, int32_t level);

// The settings the options imply: the seed, the asset root and the copies at once.
AutoplaySettings AutoplaySettingsFrom(const GameOptions& options);

// How many levels world `world` ships: levels 1, 2, ... while a template exists.
int32_t CountLevels(const engine::CommandLine& cl, int32_t world);

// Plays the found shots of `report` in a window (or headless) until the end
// panel has been shown; `seed` and a fresh data folder make it start as the
// replays did; with --record it writes the run to that file.
// PlanWatchAutoplay makes the run ready (its hooks outlive the call),
// WatchAutoplay runs it.
CommandRun PlanWatchAutoplay(const GameOptions& options, const LevelReport& report, uint64_t seed);
int WatchAutoplay(const GameOptions& options, const LevelReport& report, uint64_t seed);

// The options as ReadGameOptions accepted them: --autoplay with --level
// (1-1 when none is given), --autoplay-world with its world.
int RunAutoplayLevel(const GameOptions& options);
int RunAutoplayWorld(const GameOptions& options);
// --difficulty-world W [--trials N] [--csv FILE]: the difficulty table.
int RunDifficultyWorld(const GameOptions& options);

}  // namespace zb
