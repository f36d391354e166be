#pragma once
// The level-selection scene "LevelSelection": the worlds and levels panels
// over the playground with its bouncing bombs.

#include <vector>

#include "frontend/WorldDataUI.h"

namespace engine {
class Runtime;
}

namespace zb {

void RegisterLevelSelectionScene(engine::Runtime& runtime);
void BuildLevelSelectionScene(engine::Runtime& runtime);
// Makes a level selection just built start on the levels panel of the
// current world (as it does when the player comes back from a level).
void StartOnLevelsPanel(engine::Runtime& runtime);
// The game's worlds, in order: pictures and the stars each needs.
std::vector<WorldDataUI> GameWorlds(engine::Runtime& runtime);

}  // namespace zb
