#pragma once
// Where each thing the back key can close stands in the back key's stack
// (engine::ui::BackStack): the higher, the sooner the key reaches it. A
// screen's own handling (the level's pause menu, the level selection's
// panels, the home screen's quit panel) is the bottom; the overlays above
// every scene sit at their drawing order.

namespace zb::back_layers {

inline constexpr int kScreen = 0;
inline constexpr int kPanel = 100;       // the key panel
inline constexpr int kForm = 200;        // the newsletter form
inline constexpr int kLeaderboard = 900; // the leaderboard overlay
inline constexpr int kHouseAd = 950;     // the house advertisement

}  // namespace zb::back_layers
