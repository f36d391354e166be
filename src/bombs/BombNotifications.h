#pragma once
// The notifications the bombs post. Observers register for them through
// the hub (support/NotificationCenter.h).

namespace zb::notify {

// Posted when a bomb or a mini bomb explodes; its data is the exploding
// bomb's engine::Transform* (observers read its world position and name).
inline constexpr const char* kBombExplodes = "BombExplodes";

}  // namespace zb::notify
