#pragma once
// The names the game's scenes are registered and loaded under. They live
// here, below every game folder, because the level controller and the
// front-end controllers all change scenes; src/scenes/ registers them.

namespace zb::scene_names {

inline constexpr const char* kHome = "HomeScene";
inline constexpr const char* kLevelSelection = "LevelSelection";
// The level scene.
inline constexpr const char* kLevel = "SampleScene";

}  // namespace zb::scene_names
