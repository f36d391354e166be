#pragma once
// The 2D physics world: an engine system (runtime.System<PhysicsWorld>())
// that runs Box2D at the runtime's fixed step, keeps bodies, colliders and
// springs in step with their components and transforms, and tells
// behaviours about contacts.
//
// One world unit is one metre; gravity is (0, -9.81) unless set otherwise.
// There is no physics step at time scale 0.
//
// Each physics step:
//   1. components that changed since the last step are brought into the
//      world: new or re-enabled colliders and springs, moved transforms,
//      changed shapes and scales, masses;
//   2. Box2D advances one step;
//   3. bodies that moved write their pose back to their transforms;
//   4. trigger overlaps between two non-dynamic sides (a kinematic ground and
//      a static explosion, say), which Box2D never pairs, are found: the
//      pairs found last step are kept, and only colliders that moved, were
//      rebuilt or changed layer or trigger flag are tested again;
//   5. contacts that began or ended are told (enter and exit calls, in the
//      order of the pair's collider instance ids), then OnTriggerStay for
//      every trigger overlap that lasts, the new ones included.
// Contact calls run after Box2D's step has returned, so they may create,
// destroy, enable or disable objects and colliders. A collider that leaves
// the world (disabled, deactivated, destroyed) ends its contacts at once:
// the exit calls are made right away.
//
// Queries read the world as it stands now (pending changes are brought in
// first) and include triggers.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsLayers.h"

struct b2AABB;
class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
class ContactTracker;
class GameObject;
class Rigidbody2D;
class Runtime;
class SpringJoint;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }

    // --- queries -----------------------------------------------------------
    // Every collider whose area overlaps the circle, triggers included, on
    // the layers of `mask`. Order: by the distance from `center` to the
    // centre of the collider's bounds, nearest first; equal distances by
    // instance id.
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers);
    // Every collider whose area contains `point`, on the layers of `mask`,
    // topmost first: the collider that came into the world (was enabled)
    // most recently is on top.
    std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask mask = kAllLayers);
    // The first of OverlapPointAll, or nullptr.
    Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);

    // Brings pending component changes into the world now (a step does it
    // by itself).
    void SyncComponents();
    uint64_t stepCount() const { return stepCount_; }
    // When false, every non-dynamic pair is tested again at every step (the
    // plain way, kept to check the kept pairs against).
    void SetKeepStaticOverlaps(bool keep) { keepStaticOverlaps_ = keep; }

    // --- EngineSystem ------------------------------------------------------
    int Order() const override { return -100; }
    void OnFixedStep(float dt) override;
    void OnObjectDestroying(GameObject& object) override;

    // --- used by the physics components ------------------------------------
    void RegisterBody(Rigidbody2D& body);
    void UnregisterBody(Rigidbody2D& body);
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);
    void RegisterJoint(SpringJoint& joint);
    void UnregisterJoint(SpringJoint& joint);
    // Colliders on `object` and below must look for their body again.
    void ReattachBelow(GameObject& object);
    // Colliders of `body` must be rebuilt (its type changed).
    void BodyTypeChanged(Rigidbody2D& body);
    bool ColliderHasBody(const Collider& collider) const;
    b2World& box2d() { return *world_; }

private:
    friend class ContactTracker;

    void SyncBodies();
    void SyncColliders();
    void SyncJoints();
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void BuildFixtures(Collider& collider);
    void DestroyFixtures(Collider& collider);
    void ApplyMass(Rigidbody2D& body);
    void DestroyJoint(SpringJoint& joint);
    void WakeBodiesNear(const Collider& collider);
    void WriteBackPoses();
    void FindStaticTriggerOverlaps();
    Rigidbody2D* FindBodyFor(const Collider& collider) const;
    void UnregisterColliderNow(Collider& collider, const GameObject* dyingRoot);

    // The colliders in `mask` with a fixture in `box` that `touches` accepts,
    // each once, in the order Box2D finds them.
    std::vector<Collider*> CollidersTouching(const b2AABB& box, LayerMask mask,
                                             const std::function<bool(const b2Fixture&)>& touches);

    Runtime& runtime_;
    PhysicsLayers layers_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker> contacts_;
    class DestructionListener;
    class LayerFilter;
    std::unique_ptr<DestructionListener> destructionListener_;
    std::unique_ptr<LayerFilter> filter_;
    b2Body* anchorBody_ = nullptr;  // fixed end of springs without a connected body

    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<SpringJoint>> joints_;
    uint64_t enableSerial_ = 0;
    uint64_t queryMark_ = 0;
    uint64_t stepCount_ = 0;
    bool syncing_ = false;
    bool collidersChanged_ = true;

    // The pairs the non-dynamic overlap pass found overlapping last step
    // (what it saw of each collider is kept on the collider).
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> staticOverlaps_;
    // Scratch lists of the pass, kept to spare their allocations at every step.
    struct OverlapCandidate {
        Collider* collider;
        const b2Body* body;
        bool changed;
    };
    std::vector<OverlapCandidate> overlapCandidates_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> overlapsFound_;
    std::vector<b2Fixture*> overlapHits_;
    std::vector<b2AABB> overlapBoxes_;
    uint64_t overlapPass_ = 0;
    uint64_t overlapLayersRevision_ = 0;
    bool keepStaticOverlaps_ = true;
};

}  // namespace engine
