#pragma once
// Where things stand in the level scene, in one place.
//
// The view is 16:9 landscape, 10 world units high (x from about -8.89 to
// 8.89, y from -5 to 5), drawn on the 1280x720 canvas: 72 interface units per
// world unit. Bombs, mini bombs and awarded bombs live under `baseGame`,
// which sits at (0, -4.6) with scale 0.03: a local height of 60 is the floor
// of the play area at world y -2.8, and 80 is world y -2.2. The launcher's
// hook stands on the left third of the view, the level's ground to its
// right; the queue of waiting bombs lines the floor left of the launcher,
// biggest first.

#include <array>

#include "engine/core/Math.h"

namespace zb::level_layout {

inline constexpr float kCameraHalfHeight = 5.f;

inline constexpr engine::Vec2 kBaseGamePosition{0.f, -4.6f};
inline constexpr float kBaseGameScale = 0.03f;

// World positions.
inline constexpr engine::Vec2 kHook{-5.5f, -0.5f};
// How far below the hook the pull reaches (the pull circle is 0.1 smaller).
inline constexpr float kPullReach = 1.7f;
inline constexpr float kFloorY = -2.8f;

// Queue slots: slot 0 is the hook; the others stand on the floor, each a
// little left of the previous one. A bomb in slot i is drawn at the slot's
// scale (12, 12.5, 11, 8, 7, 5 under baseGame, i.e. 0.92 to 0.38 units
// across), so the slots get closer as the bombs get smaller.
inline constexpr std::array<engine::Vec2, 6> kSlots{{
    kHook,
    {-6.7f, -2.32f},
    {-7.55f, -2.38f},
    {-8.2f, -2.5f},
    {-8.62f, -2.54f},
    {-8.95f + 0.2f, -2.62f},
}};

// The launcher frame (drawn around the hook) and its rubber bands' anchors.
inline constexpr engine::Vec2 kLauncher{-5.5f, -1.55f};
inline constexpr float kLauncherPixelsPerUnit = 80.f;
inline constexpr engine::Vec2 kRightBandAnchor{-5.12f, -0.3f};
inline constexpr engine::Vec2 kLeftBandAnchor{-5.9f, -0.3f};
inline constexpr float kBandWidth = 0.09f;

// Background pictures: the sky covers the view exactly.
inline constexpr float kSkyPixelsPerUnit = 72.f;

}  // namespace zb::level_layout
