#pragma once
// One of the three small bombs a purple bomb drops along its path, one per
// tap. A dropped bomb falls: it comes straight down under gravity until it
// touches the ground's opaque pixels or a level object, and rests there; one
// that falls past the bottom of the view with nothing under it is gone. Where
// it comes to rest it links itself, with drawn lines, to every mini bomb
// around it, green or purple, whatever their state; then it waits. When a
// full-size explosion reaches it, or a linked mini explodes, it explodes
// after its distance from what set it off divided by 10 seconds, carving its
// own hole with a mini explosion, and sets off every mini linked to it.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
class CircleCollider;
class Collider;
class GameObject;
class LineRenderer;
}  // namespace engine

namespace zb {

class MiniPurpleBomb : public engine::Component {
public:
    MiniPurpleBomb();

    // --- set by the template -----------------------------------------------------
    float radiusOverlap = 1.f;
    std::optional<engine::Template> miniBombLRPrefab;
    std::shared_ptr<const engine::AudioClip> explosionSfx;

    // --- state ----------------------------------------------------------------------
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::GameObject> miniPurpleBombLRClone;
    engine::Ref<engine::LineRenderer> myLineRenderer;
    std::vector<engine::Ref<engine::Collider>> connections;
    std::vector<engine::Ref<engine::GameObject>> connectedBombs;
    float distToExplosion = 0.f;
    bool exploding = false;
    bool landed = false;  // at rest on the ground or a level object
    std::vector<engine::Ref<engine::CircleCollider>> explosionsPool;  // set by the level controller
    engine::Ref<engine::CircleCollider> lastSpawnedExplosion;
    engine::RandomGenerator randomExplosion;

    // --- operations --------------------------------------------------------------------
    void CheckConnections();
    void InstantiateLineRenderer(engine::Collider& connection);
    void AddConnectedBombs(engine::GameObject& connectedBomb);
    void ExplodeDelay(engine::Collider& collision);
    void Explode();
    void ExplodeConnectedMiniBombs();
    void SpawnExplosion();

    // Comes to rest where it is: held still, then linked to the minis around.
    void Land();
    // Below this world height, falling, a mini has nothing left to land on.
    static constexpr float kGoneBelowWorldY = -5.5f;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::vector<engine::Ref<class GroundScript>> grounds_;  // found at the first tick
};

}  // namespace zb
