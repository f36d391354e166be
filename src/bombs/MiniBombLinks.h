#pragma once
// What the green and purple mini bombs share: finding neighbours on the two
// mini layers, drawing a link line, recording links, setting a linked mini
// off whichever kind it is, telling which explosions set a mini off, and
// placing a mini explosion from the pool.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

namespace engine {
class CircleCollider;
class Collider;
class Component;
class GameObject;
class LineRenderer;
}  // namespace engine

namespace zb::mini_bombs {

// Width of a link line at both ends, world units.
inline constexpr float kLinkWidth = 0.1f;
// Seconds of game time per unit of distance before a set-off mini explodes.
inline constexpr float kChainSecondsPerUnit = 0.1f;
inline constexpr float kExplosionVolume = 0.2f;

// The colliders on the two mini layers overlapping the circle of `radius`
// around `self`'s world position, `own` left out, in the query's order.
std::vector<engine::Collider*> Neighbours(engine::GameObject& self, const engine::Collider* own, float radius);

// A copy of `linePrefab` under `from` whose line runs from `from` to `to`.
// Returns the line's object (nullptr without a line template).
engine::GameObject* DrawLink(engine::GameObject& from, const engine::Template* linePrefab, engine::Vec3 to);

// Appends `bomb` to `connected` unless it is already there.
void AddUnique(std::vector<engine::Ref<engine::GameObject>>& connected, engine::GameObject& bomb);

// `connectedBomb` goes into the links of the mini bomb `target` (green or purple).
void AddConnectedBombsOn(engine::GameObject& target, engine::GameObject& connectedBomb);
// Sets the mini bomb `target` off, measured from `collision`.
void ExplodeDelayOn(engine::GameObject& target, engine::Collider& collision);

// A full-size explosion's trigger: an explosion object with a circle
// collider that is not a mini explosion.
bool SetsAMiniOff(const engine::Collider& other);

// Hides the link lines drawn from `mini` (its active lines' objects).
void HideLinks(engine::GameObject& mini);

// The first moment of a mini bomb's blast: its collider off, its picture
// (child 0) and its link lines hidden.
void HideForBlast(engine::GameObject& mini, engine::Collider* collider);
// Sets off every mini bomb still linked in `linked`, measured from `own`
// (walks a copy: a set-off mini may link further meanwhile).
void SetOffLinked(const std::vector<engine::Ref<engine::GameObject>>& linked, engine::Collider* own);

// Places a free member of `pool` (or the one placed longest ago) at `at`,
// enabled and taken off the grounds' carved list so that it carves again.
// nullptr (logged) when the pool is empty.
engine::CircleCollider* PlaceExplosion(const std::vector<engine::Ref<engine::CircleCollider>>& pool,
                                       engine::RandomGenerator& random, engine::Vec3 at, const engine::GameObject& who);

}  // namespace zb::mini_bombs
