#pragma once
// The tags and physics layers by which the level scene's code finds its
// content and tells it apart.

namespace zb {

namespace tags {
// The launcher's hook: an object with a physics body, the spring's anchor.
inline constexpr const char* kHook = "Hook";
// A marker below the hook; the distance from the hook to it bounds the pull.
inline constexpr const char* kMaxPoint = "MaxPoint";
// The parent of the full-size explosion objects.
inline constexpr const char* kExplosionsContainer = "ExplosionsContainer";
// Every explosion object.
inline constexpr const char* kExplosion = "Explosion";
// Every bomb and every mini green bomb.
inline constexpr const char* kBomb = "Bomb";
}  // namespace tags

namespace layers {
// Solid decoration of a level, which mini green bombs stick to.
inline constexpr const char* kLevelImage = "LevelImage";
// The mini bombs; their neighbour queries are limited to these two layers.
inline constexpr const char* kMiniGreenBomb = "MiniGreenBomb";
inline constexpr const char* kMiniPurpleBomb = "MiniPurpleBomb";
}  // namespace layers

}  // namespace zb
