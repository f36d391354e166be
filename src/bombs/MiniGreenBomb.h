#pragma once
// One of the three small bombs a green bomb splits into when the player taps
// during its flight. It does not explode by itself: it flies on and either
// sticks where it touches opaque ground (or a solid "LevelImage" object), or
// is lost (heading down below the floor, or flying longer than its life
// time) and fades away. A stuck mini links itself, with a drawn line, to the
// mini bombs in place around it; when a full-size explosion reaches a linked
// mini, the whole linked group goes off in a chain, each mini after its
// distance from what set it off divided by 10 seconds, each carving its own
// hole with a mini explosion.
//
// Each mini tells the level controller once that it has stopped moving
// (stuck or lost); the controller retires the green bomb after the third.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
class CircleCollider;
class Collider;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
struct Collision;
}  // namespace engine

namespace zb {

class MiniGreenBomb : public engine::Component {
public:
    // Heading down below this local height (under the bombs' parent) a mini is lost.
    static constexpr float kLostBelowLocalY = 60.f;
    static constexpr float kFadeStep = 0.05f;

    MiniGreenBomb();

    // --- set by the template ---------------------------------------------------
    float radiusOverlap = 1.f;
    std::optional<engine::Template> miniBombLRPrefab;
    std::shared_ptr<const engine::AudioClip> explosionSfx;
    float lifeTime = 6.f;

    // --- state --------------------------------------------------------------------
    bool miniGreenBombInImage = false;
    engine::Ref<engine::Collider> myCollider;
    std::vector<engine::Ref<engine::SpriteRenderer>> mySpritesRenderers;
    engine::Ref<engine::Rigidbody2D> myRigidbody;
    engine::Color tempColor{};
    engine::Ref<engine::GameObject> miniGreenBombLRClone;
    engine::Ref<engine::LineRenderer> myLineRenderer;
    std::vector<engine::Ref<engine::Collider>> connections;
    std::vector<engine::Ref<engine::GameObject>> connectedBombs;
    float distToExplosion = 0.f;
    bool startedFadeOut = false;
    bool exploding = false;
    // The level controller has been told this mini stopped (it is told once).
    bool reportedStop = false;
    std::vector<engine::Ref<engine::CircleCollider>> explosionsPool;  // set by the level controller
    engine::Ref<engine::CircleCollider> lastSpawnedExplosion;
    engine::RandomGenerator randomExplosion;

    // --- operations ------------------------------------------------------------------
    // The ground's stop test found opaque pixels under the mini.
    void MiniGreenStopped();
    void StopMiniGBLifeTime();
    void CheckConnections();
    void InstantiateLineRenderer(engine::Collider& connection);
    void AddConnectedBombs(engine::GameObject& connectedBomb);
    void ExplodeDelay(engine::Collider& collision);
    void Explode();
    void ExplodeConnectedMiniBombs();
    void SpawnExplosion();
    engine::Sequence MiniGBLifeTime();
    engine::Sequence FadeOutMiniGreenBomb();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Stops the body where it is and keeps it there (kinematic).
    void HoldStill();
    void Stick();
    void ReportStopped();
    void SetAlpha(float alpha);
    void StartFadeOut();

    engine::SequenceHandle lifeTimeSequence_;
    engine::SequenceHandle fadeSequence_;
};

}  // namespace zb
