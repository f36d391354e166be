#pragma once
// Base of the 2D colliders: the area an object occupies in the physics world.
//
// A collider moves with the nearest enabled Rigidbody2D on its object or one
// of its parents; without one it is static and stays where its transform
// puts it (moving the transform moves it). Its size follows the object's
// world scale. A disabled collider (or one on an inactive object) touches
// nothing, and every contact it had ends at once.
//
// Contacts are told to the components of the collider's object and of its
// body's object, disabled components included, never to inactive objects:
// OnCollisionEnter/Exit between two solid colliders where at least one body
// is dynamic, OnTriggerEnter/Stay/Exit when one of the two is a trigger and
// at least one of them has a body (of any type).
//
// Changes to the shape (radius, size, paths, offset, scale) take effect at
// the next physics step, or at the next query, whichever comes first.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider : public Component {
public:
    Collider() = default;

    bool isTrigger() const { return isTrigger_; }
    // Switching ends the collider's contacts; new ones begin at the next step.
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // How much of the speed into the collider a body keeps when it rebounds
    // (0: none, 1: all); of two colliders in contact the bouncier one counts.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The world box around the shape as the transform places it now (also
    // while the collider is disabled). A circle's box is exactly its diameter wide.
    Bounds2D bounds() const;
    // The body it moves with: the nearest enabled Rigidbody2D on its object or
    // a parent; nullptr for a static collider.
    Rigidbody2D* attachedBody() const;
    // Whether `worldPoint` lies inside the collider's area (false while it is
    // not in the physics world).
    bool OverlapPoint(Vec2 worldPoint);
    // Enabled, on an active object, and registered with the physics world.
    bool inWorld() const { return registered_; }

    // The shape as convex pieces in the object's local units.
    std::vector<ColliderShape> LocalShapes() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void AppendLocalShapes(std::vector<ColliderShape>& out) const = 0;
    // Subclasses call this when their shape parameters change.
    void ShapeChanged() { shapeDirty_ = true; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // Placement of the shape relative to the frame of the body it hangs on.
    struct Placement {
        Vec2 position{};
        float rotation = 0.f;  // degrees
        Vec2 scale{1.f, 1.f};
        bool operator==(const Placement&) const = default;
    };

    bool isTrigger_ = false;
    float bounciness_ = 0.f;
    Vec2 offset_{};

    // Kept by the physics world.
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool attachDirty_ = true;
    Ref<Rigidbody2D> body_;         // the body its fixtures hang on, or none
    b2Body* staticBody_ = nullptr;  // its own static body when it has no Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    Placement placement_{};
    uint64_t seenStamp_ = 0;
    uint64_t enableSerial_ = 0;
    uint64_t queryMark_ = 0;
    uint64_t fixtureStamp_ = 0;  // changes whenever fixtures_ is rebuilt or loses one

    // What the world's overlap pass for non-dynamic pairs saw of it last.
    struct OverlapSeen {
        Vec2 position;  // of the body the fixtures hang on
        float sine = 0.f, cosine = 1.f;
        uint64_t fixtureStamp = 0;
        int layer = 0;
        bool trigger = false;
        bool hasBody = false;
        uint64_t pass = 0;     // the pass it was last seen in (0: never)
        bool changed = false;  // in that pass
    };
    OverlapSeen overlapSeen_;
};

}  // namespace engine
