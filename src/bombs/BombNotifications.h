#pragma once
// The notifications of a level's play: those the bombs post, and those
// the level controller posts for the bombs. Observers register for them through
// the hub (support/NotificationCenter.h).

namespace zb::notify {

// Posted when a bomb or a mini bomb explodes; its data is the exploding
// bomb's engine::Transform* (observers read its world position and name).
inline constexpr const char* kBombExplodes = "BombExplodes";

// Posted by the level controller, observed by the extra bomb.
// A bomb has just been placed on the hook (no data).
inline constexpr const char* kIsBombOnTheHook = "IsBombOnTheHook";
// The last moving mini green bomb has stopped (no data).
inline constexpr const char* kMiniGBFinished = "MiniGBFinished";

}  // namespace zb::notify
