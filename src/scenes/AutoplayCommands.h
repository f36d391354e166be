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

// The settings the command line implies: its seed and asset root.
AutoplaySettings AutoplaySettingsFrom(const engine::CommandLine& cl);

// How many levels world `world` ships: levels 1, 2, ... while a template exists.
int32_t CountLevels(const engine::CommandLine& cl, int32_t world);

// Plays the found shots of `report` in a window (or headless) until the end
// panel has been shown; `seed` and a fresh data folder make it start as the
// replays did. PlanWatchAutoplay makes the run ready (its hooks outlive the
// call), WatchAutoplay runs it.
CommandRun PlanWatchAutoplay(const engine::CommandLine& cl, const LevelReport& report, uint64_t seed);
int WatchAutoplay(const engine::CommandLine& cl, const LevelReport& report, uint64_t seed);

int RunAutoplayLevel(const engine::CommandLine& cl, const std::string& levelText);
int RunAutoplayWorld(const engine::CommandLine& cl, const std::string& worldText);
// --difficulty-world W [--trials N] [--csv FILE]: the difficulty table.
int RunDifficultyWorld(const engine::CommandLine& cl, const std::string& worldText);

}  // namespace zb
