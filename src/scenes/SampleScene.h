#pragma once
// The level scene: the launcher and its queue, the current level's ground,
// the explosion pool and the level's interface, run by a GameController.

namespace engine {
class Runtime;
}

#include "support/SceneNames.h"

namespace zb {

inline constexpr const char* kSampleSceneName = scene_names::kLevel;

// Registers the scene (and the level content it builds on) with the runtime.
void RegisterSampleScene(engine::Runtime& runtime);
// Builds the scene into the runtime now; the scene manager calls it.
void BuildSampleScene(engine::Runtime& runtime);

}  // namespace zb
