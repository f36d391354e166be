#pragma once
// The notifications the level controller posts.

namespace zb::notify {

// A bomb has just been placed on the hook (no data).
inline constexpr const char* kIsBombOnTheHook = "IsBombOnTheHook";
// The last moving mini green bomb has stopped (no data).
inline constexpr const char* kMiniGBFinished = "MiniGBFinished";

}  // namespace zb::notify
