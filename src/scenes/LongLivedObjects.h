#pragma once
// The game's long-lived objects (game state, sound, rewarded video,
// leaderboard, reminders), each on its own scene object that survives scene changes. Any scene can be the
// first one of a run (the executable may open a level directly), so every
// scene makes those that do not exist yet.

namespace engine {
class Runtime;
}

namespace zb {

void EnsureLongLivedObjects(engine::Runtime& runtime);

}  // namespace zb
