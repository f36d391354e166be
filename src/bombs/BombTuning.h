#pragma once
// The physical settings of the launcher, the bombs and their explosions, in
// one place. World units are physics metres; gravity is 9.81.
//
// They are chosen together for the level scene's frame: the hook on the left
// third of a view 10 units high, bombs drawn at about 0.9 units across on the
// hook, grounds drawn at 50 pixels per unit to the right of it. With these
// numbers a full pull throws a plain bomb across the play area, a short pull
// drops it near the launcher, a spinning bomb that hits nothing slows below
// the explosion threshold within about two and a half seconds, and one blast
// clears a disc of 50 pixels' radius (a quarter to a half of a typical ground).

namespace zb::tuning {

// --- bomb body -------------------------------------------------------------
inline constexpr float kBombMass = 1.f;
inline constexpr float kBombGravityScale = 1.f;
// Spin decays as exp(-drag * t): 500 deg/s falls below 20 in ln(25) / 1.3 s.
inline constexpr float kBombAngularDrag = 1.3f;

// --- bomb picture -------------------------------------------------------------
// Pixels of the 64-pixel bomb art per bomb-local unit: the ball (about 40
// pixels across) then matches the collider radius of 0.8 used in flight.
inline constexpr float kBombPicturePixelsPerUnit = 25.f;
// Collider radius, bomb-local units: small while queued, large on the hook
// (an easy touch), the ball's size in flight.
inline constexpr float kBombQueueColliderRadius = 0.4f;
inline constexpr float kBombHookColliderRadius = 3.f;
inline constexpr float kBombFlightColliderRadius = 0.8f;

// --- the launcher's spring (acts for kReleaseTime after the release) ---------
// Game time the spring throws the bomb after the player lets go, seconds.
inline constexpr float kReleaseTime = 0.15f;
inline constexpr float kSpringFrequency = 1.6f;  // hertz
inline constexpr float kSpringDampingRatio = 0.1f;

// --- grounds ------------------------------------------------------------------
// Pixels of a ground picture per world unit at scale 1.
inline constexpr float kGroundPixelsPerUnit = 50.f;
// Share of a bomb's speed into a level-image object (a beam, a platform, a
// column) that it keeps when it rebounds: enough to see it bounce off, not so
// much that it flies out of the play area.
inline constexpr float kLevelImageBounciness = 0.45f;

// --- explosions --------------------------------------------------------------
// World radius of a full-size explosion's trigger circle: 1 unit carves a
// disc of 50 pixels. A person's aim is off by a few degrees, half a unit at
// the grounds' distance; a blast this size still lands on the ground it was
// meant for, which is what lets casual players and novices finish world 1
// (docs/DIFFICULTY.md has the measured win rates).
inline constexpr float kExplosionWorldRadius = 1.0f;
// How long an explosion object stays shown (its effect), seconds of game time.
inline constexpr float kExplosionLifetime = 0.8f;
inline constexpr int kExplosionPoolSize = 6;

// --- mini bombs --------------------------------------------------------------------
// World sizes; the minis (art: the kind table's miniArt) are drawn from 32-pixel art about 21 pixels across.
inline constexpr float kMiniGreenWorldRadius = 0.2f;
inline constexpr float kMiniPurpleWorldRadius = 0.22f;
inline constexpr float kMiniGreenMass = 0.3f;
inline constexpr float kMiniGreenLinearDrag = 0.05f;
// A mini explosion carves a disc of 30 pixels. A mini rests where its bomb
// was, at least a bomb's radius (0.29 units) off the ground it flew by, so
// its hole bites about 0.3 units into that ground; the three holes of a
// green shot clear somewhat more than one full-size blast does.
inline constexpr float kMiniExplosionWorldRadius = 0.6f;
// Nine minis (three green shots) can go off within half a second; each
// explosion shows for kExplosionLifetime.
inline constexpr int kMiniExplosionPoolSize = 12;

}  // namespace zb::tuning
