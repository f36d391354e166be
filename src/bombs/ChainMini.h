#pragma once
// What makes a mini bomb a link in a chain, shared by the green and the
// purple minis: where it rests it links itself, with drawn lines, to the
// mini bombs around it that it accepts (LinksTo); when a full-size explosion
// reaches it, or a linked mini goes off, it explodes after its distance from
// what set it off divided by 10 seconds, carving its own hole with a mini
// explosion from the level's pool, and sets off every mini linked to it.
//
// A kind of mini adds how it flies and comes to rest, and which neighbours
// it links to.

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

class ChainMini : public engine::Component {
public:
    // --- set by the template -----------------------------------------------------
    float radiusOverlap = 1.f;
    std::optional<engine::Template> miniBombLRPrefab;
    std::shared_ptr<const engine::AudioClip> explosionSfx;

    // --- state ----------------------------------------------------------------------
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::LineRenderer> myLineRenderer;  // the line of the link drawn last
    std::vector<engine::Ref<engine::Collider>> connections;
    std::vector<engine::Ref<engine::GameObject>> connectedBombs;
    float distToExplosion = 0.f;
    bool exploding = false;
    std::vector<engine::Ref<engine::CircleCollider>> explosionsPool;  // set by the power that releases it
    engine::Ref<engine::CircleCollider> lastSpawnedExplosion;
    engine::RandomGenerator randomExplosion;

    // --- operations --------------------------------------------------------------------
    // Links to every accepted mini around it.
    void CheckConnections();
    void InstantiateLineRenderer(engine::Collider& connection);
    void AddConnectedBombs(engine::GameObject& connectedBomb);
    // Set off, measured from `collision`: explodes after the chain delay.
    void ExplodeDelay(engine::Collider& collision);
    void Explode();
    void ExplodeConnectedMiniBombs();
    void SpawnExplosion();

    void Awake() override;
    // A full-size explosion's trigger sets it off; any other trigger goes to
    // OnOtherTrigger.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    ChainMini();

    // Whether this mini links to `neighbour`, a mini bomb found around it.
    virtual bool LinksTo(const engine::GameObject& neighbour) const = 0;
    // The kind's own field for the link line's object drawn last.
    virtual engine::Ref<engine::GameObject>& LastLinkObject() = 0;
    // A trigger that does not set the mini off.
    virtual void OnOtherTrigger(engine::Collider&) {}
};

}  // namespace zb
