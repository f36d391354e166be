/*
 * Keeps a Box2D world in step with the game's components. Registering a collider or spring merely
 * lists and flags it; SyncComponents later builds or moves the Box2D objects, working through
 * bodies, then colliders, then joints. A fixed step syncs, runs Box2D, writes the new poses back
 * to the transforms, looks for trigger overlaps Box2D does not pair, and then lets the contact
 * tracker finish. Change stamps on transforms tell moves made by the game from those written back
 * here. Overlap queries sync first too, so they see changes made since the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

namespace {

using namespace physics_detail;

// The pointer is the one BuildFixtures stores in the fixture's user data; it is null for a fixture
// made without one.
Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

// Also sweeps out references whose object is gone, so the lists do not collect dead entries.
template <typename T> void EraseRef(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// Box2D cannot take every convex point list: it welds points closer than
// half a linear slop and gives up (asserting) on what is left when fewer than
// three corners remain or the area vanishes. Check first, the way it does.
bool MakePolygon(std::vector<b2Vec2> pts, b2PolygonShape& shape) {
    // With the default slop of 0.005 this is 0.0025. A point closer than that to one already kept
    // is dropped, so the first of a cluster survives.
    constexpr float kWeld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        const bool near = std::any_of(unique.begin(), unique.end(),
                                      [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < kWeld * kWeld; });
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3 || unique.size() > b2_maxPolygonVertices) return false;
    // Convex hull (monotone chain), dropping straight corners.
    std::sort(unique.begin(), unique.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The two chains together can briefly hold more than n points, hence twice the room. For the
    // unit square the lower chain ends as (0,0), (1,0), (1,1); the upper one adds (0,1) and (0,0)
    // again. The result is counter-clockwise whatever order the points came in.
    std::vector<b2Vec2> hull(2 * unique.size());
    size_t k = 0;
    // Positive when o, a, b turn left. Zero means a straight corner, and the loops below pop on
    // zero as well as on right turns.
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.f) --k;
        hull[k++] = unique[i];
    }
    // Starts one short of the last point, which already ends the lower chain. The bound `lower`
    // keeps the pops from eating into that finished chain.
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.f) --k;
        hull[k++] = unique[i];
    }
    // The upper chain closes on the starting point, so the last entry repeats the first and is cut
    // off.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return false;
    float area2 = 0.f;
    for (size_t i = 0; i < hull.size(); ++i) area2 += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    // The sum is twice the area, so the limit is an area of 1e-6. Written as a negated comparison
    // so that NaN is refused too.
    if (!(area2 > 2e-6f)) return false;  // well above Box2D's own limit
    shape.Set(hull.data(), static_cast<int32>(hull.size()));
    return true;
}

// Collects the fixtures whose boxes overlap a query box.
class FixtureCollector : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) {}
    // Returning true keeps the query going; false would end it at the first hit. Box2D reports by
    // its enlarged tree boxes, so hits are only candidates and callers still have to test the
    // shapes.
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

// Clears what Box2D destroys along with a body.
class PhysicsWorld::DestructionListener : public b2DestructionListener {
public:
    // Box2D calls these for joints and fixtures that go down with a destroyed body, not for ones
    // destroyed by a direct call. The spring is marked dirty so that SyncJoints builds it again
    // once both of its bodies exist.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* spring = reinterpret_cast<SpringJoint*>(joint->GetUserData().pointer)) {
            spring->joint_ = nullptr;
            spring->dirty_ = true;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider* collider = ColliderOf(fixture)) {
            std::erase(collider->fixtures_, fixture);
            // The stamp tells the static overlap search that the pieces it knew are no longer the
            // same.
            ++collider->fixtureStamp_;
        }
    }
};

// Contacts begin only between fixtures whose objects' layers touch.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsLayers& layers) : layers_(layers) {}
    // Replaces Box2D's own category and mask test, so layers alone decide. A fixture without a
    // collider touches whatever it meets.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        return layers_.Collides(ca->gameObject().layer(), cb->gameObject().layer());
    }

private:
    const PhysicsLayers& layers_;
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(b2Vec2{0.f, -9.81f})),
      contacts_(std::make_unique<ContactTracker>(*this)),
      destructionListener_(std::make_unique<DestructionListener>()),
      filter_(std::make_unique<LayerFilter>(layers_)) {
    // Box2D stores plain pointers to these three; this object owns them and has to keep them alive
    // as long as the world may call them.
    world_->SetContactListener(contacts_.get());
    world_->SetDestructionListener(destructionListener_.get());
    world_->SetContactFilter(filter_.get());
    // A static body at the origin that stands in for the world: springs with no connected body are
    // tied to it.
    b2BodyDef anchor;
    anchor.type = b2_staticBody;
    anchorBody_ = world_->CreateBody(&anchor);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not point into it.
    for (const Ref<SpringJoint>& ref : joints_) {
        if (SpringJoint* j = ref.Get()) {
            j->joint_ = nullptr;
            j->registered_ = false;
        }
    }
    // The Box2D objects are only forgotten here, not destroyed one by one, because the world frees
    // its bodies and fixtures itself. Clearing `registered_` lets a later unregister call return
    // at once.
    for (const Ref<Collider>& ref : colliders_) {
        if (Collider* c = ref.Get()) {
            c->fixtures_.clear();
            c->staticBody_ = nullptr;
            c->body_.Reset();
            c->registered_ = false;
        }
    }
    for (const Ref<Rigidbody2D>& ref : bodies_) {
        if (Rigidbody2D* b = ref.Get()) b->body_ = nullptr;
    }
    // Unhooked before the members are destroyed, so the world holds no pointer to a listener that
    // may go first.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) {
        Log::Warning("physics gravity is not a finite vector; kept as it was");
        return;
    }
    world_->SetGravity(ToB2(gravity));
}

bool PhysicsWorld::ColliderHasBody(const Collider& collider) const { return static_cast<bool>(collider.body_); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::RegisterBody(Rigidbody2D& rb) {
    // A non-null `body_` doubles as the registered flag for bodies, while colliders and joints
    // carry a separate one.
    if (rb.body_) return;
    const Transform& t = rb.transform();
    Vec2 position = t.position().xy();
    float angle = t.rotation() * math::kDeg2Rad;
    if (!Finite(position) || !std::isfinite(angle)) {
        Log::Warning("body on '" + rb.gameObject().name() + "': its transform is not finite; placed at the origin");
        position = {};
        angle = 0.f;
    }
    b2BodyDef def;
    def.type = ToBox2D(rb.type_);
    def.position = ToB2(position);
    def.angle = angle;
    // The stored velocities are those UnregisterBody saved, so a body that is taken out and put
    // back carries on at its old speed.
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.bullet = rb.continuous_;
    rb.body_ = world_->CreateBody(&def);
    // The pose was just read from the transform, so its stamp counts as seen and the next sync
    // does not apply it twice.
    rb.seenStamp_ = t.WorldStamp();
    rb.ApplyMass();
    bodies_.emplace_back(rb);
    // Colliders on this object or below it may have been using a body farther up, or a static one
    // of their own. They are only flagged; SyncColliders decides where they belong.
    ReattachBelow(rb.gameObject());
}

void PhysicsWorld::UnregisterBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Has to be read before DestroyBody below, after which the pointer is dead.
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity();
    // Its colliders leave with it; they look for a body again at the next step.
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->body_.Get() != &rb) continue;
        // Pairs are ended while the collider is still attached. Only then do its fixtures go,
        // which needs `body_` to apply the remaining mass, and the reference is reset last.
        contacts_->EndPairsOf(*c, nullptr);
        DestroyFixtures(*c);
        c->body_.Reset();
        c->attachDirty_ = true;
    }
    // Box2D would drop these joints along with the body. Destroying them first clears the springs'
    // pointers through the usual path and leaves them dirty for a rebuild.
    for (const Ref<SpringJoint>& ref : joints_) {
        SpringJoint* j = ref.Get();
        if (j && j->joint_ && (j->joint_->GetBodyA() == rb.body_ || j->joint_->GetBodyB() == rb.body_))
            DestroyJoint(*j);
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.moveTarget_.reset();
    EraseRef(bodies_, rb);
    // Comes last, when the body has left the list and its pointer is null, so whatever this sets
    // off finds the world already updated.
    contacts_->Flush();
}

void PhysicsWorld::RegisterCollider(Collider& c) {
    if (c.registered_) return;
    // No Box2D object is made yet: both flags make the next sync attach the collider and build its
    // fixtures. The serial grows with each registration, and OverlapPointAll uses it to list the
    // latest enabled collider first.
    c.registered_ = true;
    c.attachDirty_ = true;
    c.shapeDirty_ = true;
    c.enableSerial_ = ++enableSerial_;
    colliders_.emplace_back(c);
}

void PhysicsWorld::UnregisterCollider(Collider& c) { UnregisterColliderNow(c, nullptr); }

// `dyingRoot` is the object being destroyed, or null for an ordinary unregister; it is handed to
// the tracker when the pairs are ended.
void PhysicsWorld::UnregisterColliderNow(Collider& c, const GameObject* dyingRoot) {
    if (!c.registered_) return;
    c.registered_ = false;
    EraseRef(colliders_, c);
    contacts_->EndPairsOf(c, dyingRoot);  // receivers are found while it is still attached
    DetachCollider(c);
    contacts_->Flush();
}

void PhysicsWorld::RegisterJoint(SpringJoint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    j.dirty_ = true;
    joints_.emplace_back(j);
}

void PhysicsWorld::UnregisterJoint(SpringJoint& j) {
    if (!j.registered_) return;
    j.registered_ = false;
    DestroyJoint(j);
    EraseRef(joints_, j);
}

void PhysicsWorld::ReattachBelow(GameObject& object) {
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        // Flags descendants even when a nearer body lies between. For those FindBodyFor returns
        // the body they already have, and the sync leaves their attachment alone.
        if (c && (&c->gameObject() == &object || c->gameObject().IsChildOf(object))) c->attachDirty_ = true;
    }
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& rb) {
    rb.ApplyMass();
    if (rb.body_) rb.body_->SetAwake(rb.type_ != BodyType::Static);
}

void PhysicsWorld::OnObjectDestroying(GameObject& root) {
    // Everything below `root` leaves now; its own behaviours are not told.
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<SpringJoint>> joints;
    std::vector<Ref<Rigidbody2D>> bodies;
    root.VisitHierarchy([&](GameObject& o) {
        for (Collider* c : o.GetComponents<Collider>()) colliders.emplace_back(c);
        for (SpringJoint* j : o.GetComponents<SpringJoint>()) joints.emplace_back(j);
        for (Rigidbody2D* b : o.GetComponents<Rigidbody2D>()) bodies.emplace_back(b);
    });
    // Colliders go before bodies because only this call passes `root` on. UnregisterBody ends the
    // pairs of colliders it still finds attached with a null root, which would lose the
    // information.
    for (const Ref<Collider>& c : colliders) {
        if (c) UnregisterColliderNow(*c, &root);
    }
    for (const Ref<SpringJoint>& j : joints) {
        if (j) UnregisterJoint(*j);
    }
    for (const Ref<Rigidbody2D>& b : bodies) {
        if (b) UnregisterBody(*b);
    }
}

// ---------------------------------------------------------------- fixtures

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    // Walks from the collider's own object upwards, so the nearest usable body wins: with bodies
    // on both the parent and the root, a child collider joins the parent's.
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            // The body must already have its Box2D counterpart. One that is not registered yet is
            // passed over; RegisterBody flags the colliders below it when it arrives.
            if (body && body->IsAlive() && body->body_ && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    // Remembers whether anything was removed, so mass is applied again only then. Box2D recomputes
    // a body's mass from its remaining fixtures when one goes, which overwrites what ApplyMass had
    // set.
    b2Body* owner = nullptr;
    for (b2Fixture* f : c.fixtures_) {
        owner = f->GetBody();
        owner->DestroyFixture(f);  // Box2D ends the fixture's contacts (EndContact)
    }
    c.fixtures_.clear();
    ++c.fixtureStamp_;
    if (Rigidbody2D* rb = c.body_.Get(); rb && owner) rb->ApplyMass();
}

void PhysicsWorld::DetachCollider(Collider& c) {
    // The fixtures go first, while `body_` still names the body whose mass changes. Calling this
    // on a collider that is not attached is harmless: there is nothing to destroy.
    DestroyFixtures(c);
    if (c.staticBody_) {
        world_->DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    }
    c.body_.Reset();
}

// Expects a detached collider, since `body_` or `staticBody_` is simply overwritten. Without a
// Rigidbody2D the collider gets a static body of its own, left at the origin when its transform is
// not finite.
void PhysicsWorld::AttachCollider(Collider& c) {
    Rigidbody2D* body = FindBodyFor(c);
    if (body) {
        c.body_.Reset(body);
    } else {
        const Transform& t = c.transform();
        const Vec2 position = t.position().xy();
        const float angle = t.rotation() * math::kDeg2Rad;
        b2BodyDef def;
        def.type = b2_staticBody;
        if (Finite(position) && std::isfinite(angle)) {
            def.position = ToB2(position);
            def.angle = angle;
        }
        c.staticBody_ = world_->CreateBody(&def);
    }
    BuildFixtures(c);
}

void PhysicsWorld::BuildFixtures(Collider& c) {
    b2Body* target = c.body_ ? c.body_->body_ : c.staticBody_;
    if (!target) return;
    const Transform& ct = c.transform();
    const Transform& frame = c.body_ ? c.body_->transform() : ct;
    const Vec2 framePosition = frame.position().xy();
    const float frameRotation = frame.rotation();
    // Turns a world point into the body's frame. For a body at (10,0) turned by 90 degrees, the
    // world point (10,2) becomes (0,2) and then (2,0). Box2D bodies have no scale, so the
    // collider's scale is baked into the points by TransformPoint beforehand.
    auto toFrame = [&](Vec2 world) { return math::Rotate(world - framePosition, -frameRotation); };

    const Vec3 scale = ct.lossyScale();
    // SyncColliders works out the same three values and compares them with these. Change both
    // places together, or it will see differences that are not there and rebuild fixtures for
    // nothing.
    c.placement_ = {toFrame(ct.position().xy()), ct.rotation() - frameRotation, {scale.x, scale.y}};
    // A circle cannot become an ellipse, so the larger axis counts. At scale (2,-3) a radius of
    // 0.5 becomes 1.5; the sign of a mirrored axis is dropped.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));

    b2FixtureDef def;
    def.density = 1.f;
    def.friction = 0.4f;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const ColliderShape& shape : c.LocalShapes()) {
        if (shape.kind == ColliderShape::Kind::Circle) {
            const float r = shape.radius * radiusScale;
            const Vec2 center = toFrame(ct.TransformPoint(shape.center));
            // The negated comparison drops NaN along with zero and negative radii. Only this shape
            // is skipped; the collider's others are still built.
            if (!(r > 0.f) || !std::isfinite(r) || !Finite(center)) continue;
            b2CircleShape circle;
            circle.m_p = ToB2(center);
            circle.m_radius = r;
            def.shape = &circle;
            // Box2D copies the shape when it creates the fixture, so the local one may go out of
            // scope.
            c.fixtures_.push_back(target->CreateFixture(&def));
        } else {
            std::vector<b2Vec2> pts;
            pts.reserve(shape.points.size());
            // A mirrored scale reverses the winding of the points. MakePolygon sorts them and
            // builds the hull anew, so that needs no handling here.
            for (const Vec2& p : shape.points) pts.push_back(ToB2(toFrame(ct.TransformPoint(p))));
            b2PolygonShape polygon;
            if (!MakePolygon(std::move(pts), polygon)) continue;  // too small at this scale
            def.shape = &polygon;
            c.fixtures_.push_back(target->CreateFixture(&def));
        }
    }
    ++c.fixtureStamp_;
    // Each fixture of density 1 made Box2D recompute the mass from its area; this puts the body's
    // own settings back.
    if (c.body_) c.body_->ApplyMass();
    if (!c.fixtures_.empty()) WakeBodiesNear(c);
}

// Box2D leaves resting bodies asleep when something appears or moves next to
// them, and sleeping bodies keep their contacts as they were: wake them.
void PhysicsWorld::WakeBodiesNear(const Collider& c) {
    b2AABB box;
    bool any = false;
    for (const b2Fixture* f : c.fixtures_) {
        b2AABB one;
        // Computed from the shape, which gives the exact box. The loop joins these into one box
        // around the whole collider, and a single query covers it.
        f->GetShape()->ComputeAABB(&one, f->GetBody()->GetTransform(), 0);
        if (any)
            box.Combine(one);
        else
            box = one;
        any = true;
    }
    // Without fixtures `box` was never filled in and must not be queried.
    if (!any) return;
    std::vector<b2Fixture*> found;
    FixtureCollector collector(found);
    world_->QueryAABB(&collector, box);
    for (b2Fixture* f : found) {
        b2Body* b = f->GetBody();
        if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
    }
    if (!c.fixtures_.empty()) {
        b2Body* own = c.fixtures_.front()->GetBody();
        if (own->GetType() != b2_staticBody) own->SetAwake(true);
    }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncComponents() {
    // Guards against a nested call, for example a query made while a sync is under way. The order
    // below matters: colliders are placed relative to synced bodies, and springs take their
    // stiffness from masses that building fixtures may have changed.
    if (syncing_) return;
    syncing_ = true;
    SyncBodies();
    SyncColliders();
    SyncJoints();
    syncing_ = false;
}

void PhysicsWorld::SyncBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i].Get();
        if (!rb || !rb->body_) continue;
        const Transform& t = rb->transform();
        const uint64_t stamp = t.WorldStamp();
        if (stamp == rb->seenStamp_) continue;
        // Stored before the pose is checked, so a bad transform is looked at once per change and
        // not on each sync.
        rb->seenStamp_ = stamp;
        const Vec2 position = t.position().xy();
        const float angle = t.rotation() * math::kDeg2Rad;
        if (!Finite(position) || !std::isfinite(angle)) {
            if (!rb->warnedBadPose_) {
                Log::Warning("body on '" + rb->gameObject().name() +
                             "': its transform is not finite; the body stays where it was");
                rb->warnedBadPose_ = true;
            }
            continue;
        }
        // A stamp can change without the pose doing so. Comparing first avoids a needless move and
        // leaves a resting body asleep.
        if (FromB2(rb->body_->GetPosition()) != position || rb->body_->GetAngle() != angle) {
            rb->body_->SetTransform(ToB2(position), angle);
            if (rb->type_ != BodyType::Static) rb->body_->SetAwake(true);
        }
    }
}

void PhysicsWorld::SyncColliders() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].Get();
        if (!c || !c->registered_) continue;
        const Transform& t = c->transform();
        const uint64_t stamp = t.WorldStamp();
        const bool moved = stamp != c->seenStamp_;
        // An untouched collider costs just this stamp comparison.
        if (!moved && !c->attachDirty_ && !c->shapeDirty_) continue;
        c->seenStamp_ = stamp;

        const bool attached = c->body_ || c->staticBody_;
        if (c->attachDirty_ || moved) {
            Rigidbody2D* want = FindBodyFor(*c);
            // True when the collider already hangs on the wanted body, or has its own static body
            // and no other is wanted. Otherwise it is detached and attached from scratch, which
            // records the new placement and makes the rest of this pass unnecessary.
            const bool same = attached && ((want && c->body_.Get() == want) || (!want && c->staticBody_));
            c->attachDirty_ = false;
            if (!same) {
                DetachCollider(*c);
                AttachCollider(*c);
                c->shapeDirty_ = false;
                continue;
            }
        }

        if (c->staticBody_) {
            const Vec2 position = t.position().xy();
            const float angle = t.rotation() * math::kDeg2Rad;
            if (Finite(position) && std::isfinite(angle) &&
                (FromB2(c->staticBody_->GetPosition()) != position || c->staticBody_->GetAngle() != angle)) {
                // Fixtures ride along with their static body. For such a collider the frame below
                // is its own transform, so offset and turn stay zero: a wall moved from (0,0) to
                // (5,0) is not rebuilt, while one that changes scale is.
                c->staticBody_->SetTransform(ToB2(position), angle);
                WakeBodiesNear(*c);
            }
        }
        // Rebuild when the shape or its place on the body or its scale changed.
        const Transform& frame = c->body_ ? c->body_->transform() : t;
        const Vec3 scale = t.lossyScale();
        const Collider::Placement now{math::Rotate(t.position().xy() - frame.position().xy(), -frame.rotation()),
                                      t.rotation() - frame.rotation(),
                                      {scale.x, scale.y}};
        if (c->shapeDirty_ || !(now == c->placement_)) {
            DestroyFixtures(*c);
            BuildFixtures(*c);
        }
        c->shapeDirty_ = false;
    }
}

void PhysicsWorld::DestroyJoint(SpringJoint& j) {
    if (j.joint_) {
        world_->DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
    // Set even when there was no joint, so the spring is built from current settings as soon as
    // both ends are available.
    j.dirty_ = true;
}

void PhysicsWorld::SyncJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        SpringJoint* j = joints_[i].Get();
        if (!j || !j->registered_) continue;
        Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
        // There are four cases for the far end: a live, active body is used; an inactive one gives
        // null; one that was set but is gone also gives null, so the spring does not jump to the
        // world; and with none ever set, the anchor body is used.
        Rigidbody2D* other = j->connected_.Get();
        b2Body* bodyA = own && own->isActiveAndEnabled() ? own->body_ : nullptr;
        b2Body* bodyB = other ? (other->isActiveAndEnabled() ? other->body_ : nullptr)
                              : (j->hasConnectedBody_ ? nullptr : anchorBody_);
        if (!own && !j->warnedNoBody_) {
            Log::Warning("spring on '" + j->gameObject().name() +
                         "' has no Rigidbody2D on its object; it does nothing");
            j->warnedNoBody_ = true;
        }
        // Box2D does not allow a joint from a body to itself. A spring with a missing end stays
        // registered and is tried again at each sync.
        if (!bodyA || !bodyB || bodyA == bodyB) {
            DestroyJoint(*j);
            continue;
        }
        // The id is compared as well as the pointers, because a new Box2D body may get the address
        // of a destroyed one.
        const uint64_t otherId = other ? other->InstanceId() : 0;
        if (j->joint_ && (j->dirty_ || j->builtWithId_ != otherId || j->joint_->GetBodyA() != bodyA ||
                          j->joint_->GetBodyB() != bodyB)) {
            DestroyJoint(*j);
        }
        if (!j->joint_) {
            const Vec3 sa = own->transform().lossyScale();
            b2DistanceJointDef def;
            def.bodyA = bodyA;
            def.bodyB = bodyB;
            // Anchors are given in the object's scaled space, but Box2D's body frame has no scale:
            // an anchor at (1,0) on an object of scale 2 lies at (2,0).
            def.localAnchorA = {j->anchor_.x * sa.x, j->anchor_.y * sa.y};
            if (other) {
                const Vec3 sb = other->transform().lossyScale();
                def.localAnchorB = {j->connectedAnchor_.x * sb.x, j->connectedAnchor_.y * sb.y};
            } else {
                def.localAnchorB = ToB2(j->connectedAnchor_);  // the anchor body sits at the origin
            }
            // Keeps the length above zero; a distance of 0 becomes 0.005 with the default slop.
            def.length = std::max(j->distance_, b2_linearSlop);
            if (j->frequency_ > 0.f) {
                // No limits, only the spring. A finite upper limit: Box2D
                // turns an infinite one into NaN for bodies of no mass.
                def.minLength = 0.f;
                def.maxLength = 1e5f;
            } else {
                // Equal limits make the joint a rigid rod of this length.
                def.minLength = def.maxLength = def.length;
            }
            def.collideConnected = j->enableCollision_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(j);
            j->joint_ = world_->CreateJoint(&def);
            j->builtWithId_ = otherId;
            j->dirty_ = false;
            // Creating a joint does not wake bodies, so a sleeping one would ignore its new
            // spring.
            bodyA->SetAwake(true);
        }
        // The spring's strength follows the masses it acts on.
        auto* distance = static_cast<b2DistanceJoint*>(j->joint_);
        if (j->frequency_ > 0.f) {
            float stiffness = 0.f, damping = 0.f;
            // Worked out on each sync because masses can change. Two bodies of mass 2 act as a
            // mass of 1; at 1 Hz and a damping ratio of 0.5 that gives a stiffness of about 39.5
            // and a damping of about 6.3.
            b2LinearStiffness(stiffness, damping, j->frequency_, j->dampingRatio_, bodyA, bodyB);
            distance->SetStiffness(stiffness);
            distance->SetDamping(damping);
        }
    }
}

// ---------------------------------------------------------------- step

void PhysicsWorld::OnFixedStep(float dt) {
    SyncComponents();
    for (const Ref<Rigidbody2D>& ref : bodies_) {
        Rigidbody2D* rb = ref.Get();
        if (!rb || !rb->body_) continue;
        // Taken before a move target is applied, so a body that jumps to its target also counts as
        // moved in WriteBackPoses.
        rb->poseBeforeStep_ = FromB2(rb->body_->GetPosition());
        rb->angleBeforeStep_ = rb->body_->GetAngle();
        if (rb->moveTarget_ && rb->type_ != BodyType::Static) {
            const Vec2 delta = *rb->moveTarget_ - FromB2(rb->body_->GetPosition());
            // Box2D's default cap is 2 units per step, so the limit is 1.98. A target 0.1 away
            // with a step of 0.02 s gives a speed of 5; one 3 units away is jumped to.
            if (delta.Length() < 0.99f * b2_maxTranslation) {
                // Reach the target in exactly this step, then give the old velocity back.
                rb->velocityBeforeMove_ = FromB2(rb->body_->GetLinearVelocity());
                rb->body_->SetLinearVelocity(ToB2(delta / dt));
            } else {
                // Box2D caps a step's travel: farther targets are jumped to.
                rb->body_->SetTransform(ToB2(*rb->moveTarget_), rb->body_->GetAngle());
            }
            rb->body_->SetAwake(true);
        }
        // Cleared for static bodies too, so an old target cannot take effect after a later change
        // of type.
        rb->moveTarget_.reset();
    }

    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;

    // Transforms are written first and overlaps are reported next, so AfterStep runs with both
    // belonging to this step.
    WriteBackPoses();
    FindStaticTriggerOverlaps();
    contacts_->AfterStep();
}

void PhysicsWorld::WriteBackPoses() {
    for (const Ref<Rigidbody2D>& ref : bodies_) {
        Rigidbody2D* rb = ref.Get();
        if (!rb || !rb->body_) continue;
        rb->movedThisStep_ = false;
        // Puts back the velocity that was swapped out to reach a move target, even if the body did
        // not move.
        if (rb->velocityBeforeMove_) {
            rb->body_->SetLinearVelocity(ToB2(*rb->velocityBeforeMove_));
            rb->velocityBeforeMove_.reset();
        }
        if (rb->type_ == BodyType::Static) continue;
        const Vec2 position = FromB2(rb->body_->GetPosition());
        const float angle = rb->body_->GetAngle();
        // Bodies at rest leave their transform alone, so its stamp does not grow and the next sync
        // has nothing to do for them.
        if (position == rb->poseBeforeStep_ && angle == rb->angleBeforeStep_) continue;
        Transform& t = rb->transform();
        // Box2D knows only the plane; the depth is carried over from the transform.
        t.SetPosition({position.x, position.y, t.position().z});
        t.SetRotation(angle * math::kRad2Deg);
        // Marks our own write as seen. Otherwise the next sync would take it for a move by the
        // game and feed the angle back after its trip through degrees, where rounding could shift
        // and wake the body.
        rb->seenStamp_ = t.WorldStamp();
        rb->movedThisStep_ = true;
    }
    // Colliders carried along have not been moved by anyone else.
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c) continue;
        // The same for colliders on a moved body; without it each would be checked again at the
        // next sync, and rounding in the placement could cause a rebuild.
        if (const Rigidbody2D* rb = c->body_.Get(); rb && rb->movedThisStep_)
            c->seenStamp_ = c->transform().WorldStamp();
    }
}

// Box2D never pairs two non-dynamic bodies, yet a trigger on one of them
// must still see the other (a kinematic ground and a static explosion): test
// those pairs here, with Box2D's own overlap test.
//
// Most of them stand still from one step to the next (a ground, explosions
// waiting in their pool), so the pairs found last step are kept as long as
// neither side moved, was rebuilt or changed its layer or trigger flag, and
// only the colliders that did are queried again. A pair of two such
// colliders is tested once, from the side with fewer pieces (the cheaper
// query), or at equal counts from the lower instance id.
void PhysicsWorld::FindStaticTriggerOverlaps() {
    contacts_->ClearStaticOverlaps();
    const uint64_t pass = ++overlapPass_;
    // Earlier results are usable only while the layer matrix is unchanged; otherwise each
    // candidate counts as changed and is queried again.
    const bool keep = keepStaticOverlaps_ && overlapLayersRevision_ == layers_.revision();
    overlapLayersRevision_ = layers_.revision();

    std::vector<OverlapCandidate>& candidates = overlapCandidates_;
    candidates.clear();
    bool anyTrigger = false;
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->fixtures_.empty()) continue;
        const b2Body* body = c->fixtures_.front()->GetBody();
        if (body->GetType() == b2_dynamicBody) continue;  // Box2D pairs those itself
        const b2Transform& pose = body->GetTransform();
        // The pose is taken from the Box2D body and not from the transform, because the overlap
        // test below works with that same pose.
        const Collider::OverlapSeen now{.position = {pose.p.x, pose.p.y},
                                        .sine = pose.q.s,
                                        .cosine = pose.q.c,
                                        .fixtureStamp = c->fixtureStamp_,
                                        .layer = c->gameObject().layer(),
                                        .trigger = c->isTrigger_,
                                        .hasBody = static_cast<bool>(c->body_),
                                        .pass = pass,
                                        .changed = false};
        Collider::OverlapSeen& seen = c->overlapSeen_;
        // A collider that was no candidate in the previous pass, being new or dynamic then, has a
        // stale pass number and counts as changed, since its pairs were not looked for.
        const bool changed = !keep || seen.pass != pass - 1 || !(seen.position == now.position) ||
                             seen.sine != now.sine || seen.cosine != now.cosine ||
                             seen.fixtureStamp != now.fixtureStamp || seen.layer != now.layer ||
                             seen.trigger != now.trigger || seen.hasBody != now.hasBody;
        seen = now;
        seen.changed = changed;
        candidates.push_back({c, body, changed});
        anyTrigger |= c->isTrigger_;
    }

    std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& found = overlapsFound_;
    found.clear();
    // A pair needs a trigger, so there can be none. Should a collider become a trigger later, its
    // changed flag brings it into the queries then.
    if (!anyTrigger) {
        staticOverlaps_.clear();
        return;
    }
    // A candidate of this pass that did not change.
    const auto steady = [pass](const Collider* c) {
        return c && c->overlapSeen_.pass == pass && !c->overlapSeen_.changed;
    };
    const auto isChanged = [pass](const Collider* c) {
        return c->overlapSeen_.pass == pass && c->overlapSeen_.changed;
    };
    // Pairs of two colliders that did not change still overlap as they did.
    for (const auto& [a, b] : staticOverlaps_) {
        Collider* ca = a.Get();
        Collider* cb = b.Get();
        // A pair with a changed side is dropped here; the query of that side finds it again if it
        // still overlaps.
        if (!steady(ca) || !steady(cb)) continue;
        contacts_->ReportStaticOverlap(*ca, *cb);
        found.emplace_back(a, b);
    }

    // Exactly one side of a pair with differing ids says yes. A single circle meeting a ground of
    // 12 pieces is the one that queries, with one box to test in place of twelve.
    auto handledHere = [](const Collider& self, const Collider& other) {
        const size_t a = self.fixtures_.size(), b = other.fixtures_.size();
        return a < b || (a == b && self.InstanceId() < other.InstanceId());
    };
    std::vector<b2Fixture*>& hits = overlapHits_;
    std::vector<b2AABB>& ownBoxes = overlapBoxes_;
    FixtureCollector collector(hits);
    for (const OverlapCandidate& candidate : candidates) {
        if (!candidate.changed) continue;
        Collider& self = *candidate.collider;
        const b2Body* sb = candidate.body;
        const bool selfHasBody = static_cast<bool>(self.body_);
        const int selfLayer = self.gameObject().layer();

        ownBoxes.clear();
        b2AABB all;
        // Boxes are stored in the order of the fixtures, so the index k below fits both lists.
        for (const b2Fixture* f : self.fixtures_) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, sb->GetTransform(), 0);
            if (ownBoxes.empty())
                all = box;
            else
                all.Combine(box);
            ownBoxes.push_back(box);
        }
        hits.clear();
        world_->QueryAABB(&collector, all);
        // A fresh number per query saves resetting marks. A collider is marked only once an
        // overlap is confirmed, so when one of its pieces misses, the others still get their turn.
        const uint64_t mark = ++queryMark_;
        for (b2Fixture* f : hits) {
            Collider* other = ColliderOf(f);
            if (!other || other == &self || other->queryMark_ == mark) continue;
            const b2Body* ob = f->GetBody();
            // Pieces on the same body never touch each other, and pairs with a dynamic body are
            // left to Box2D.
            if (ob == sb || ob->GetType() == b2_dynamicBody) continue;
            if (!self.isTrigger_ && !other->isTrigger_) continue;  // only triggers are looked for
            if (!selfHasBody && !other->body_) continue;           // two static colliders never meet
            // Two changed colliders: the pair is tested from one side only.
            if (isChanged(other) && !handledHere(self, *other)) continue;
            // Box2D's contact filter plays no part in a direct overlap test, so layers are checked
            // here. Kept pairs skip this, because a change of layer or matrix marks them as
            // changed.
            if (!layers_.Collides(selfLayer, other->gameObject().layer())) continue;
            b2AABB otherBox;
            f->GetShape()->ComputeAABB(&otherBox, ob->GetTransform(), 0);
            for (size_t k = 0; k < self.fixtures_.size(); ++k) {
                // A cheap test with exact boxes sorts out what only the enlarged query boxes
                // brought in, before the costlier shape test.
                if (!b2TestOverlap(ownBoxes[k], otherBox)) continue;
                if (b2TestOverlap(self.fixtures_[k]->GetShape(), 0, f->GetShape(), 0, sb->GetTransform(),
                                  ob->GetTransform())) {
                    contacts_->ReportStaticOverlap(self, *other);
                    found.emplace_back(Ref<Collider>(&self), Ref<Collider>(other));
                    other->queryMark_ = mark;
                    break;
                }
            }
        }
    }
    // The old list goes into the scratch member and is cleared at the next pass, so both buffers
    // keep their memory.
    staticOverlaps_.swap(found);
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::CollidersTouching(const b2AABB& box, LayerMask mask,
                                                       const std::function<bool(const b2Fixture&)>& touches) {
    std::vector<b2Fixture*> found;
    FixtureCollector collector(found);
    world_->QueryAABB(&collector, box);
    // A collider of several fixtures (a concave polygon) is listed once.
    const uint64_t mark = ++queryMark_;
    std::vector<Collider*> out;
    for (b2Fixture* f : found) {
        Collider* c = ColliderOf(f);
        if (!c || c->queryMark_ == mark) continue;
        // A layer outside 0..31 counts as layer 0 here as well: layer 40 is matched by a mask with
        // bit 0 set.
        if ((PhysicsLayers::MaskOf(PhysicsLayers::Normalize(c->gameObject().layer())) & mask) == 0) continue;
        // Marking comes after this test, so a collider missed by one piece can still be found
        // through another.
        if (!touches(*f)) continue;
        c->queryMark_ = mark;
        out.push_back(c);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    // Invalid input gives an empty list. A radius of zero is accepted and acts as a point.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) return out;
    SyncComponents();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    b2Transform identity;
    identity.SetIdentity();
    // The circle's centre is already in world coordinates, hence the identity transform on its
    // side.
    out = CollidersTouching(box, mask, [&](const b2Fixture& f) {
        return b2TestOverlap(&circle, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform());
    });
    std::vector<std::pair<float, Collider*>> keyed;
    keyed.reserve(out.size());
    // Sorted by the distance to the centre of each collider's bounds, not to its nearest edge, so
    // a large collider may come late although the circle is well inside it. Equal distances go by
    // instance id, which keeps the order repeatable.
    for (Collider* c : out) keyed.emplace_back(Vec2::Distance(c->bounds().center, center), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second->InstanceId() < b.second->InstanceId());
    });
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) {
    std::vector<Collider*> out;
    if (!Finite(point)) return out;
    SyncComponents();
    b2AABB box;
    // The slop only gives the query box some extent; the exact test with TestPoint decides.
    box.lowerBound = {point.x - b2_linearSlop, point.y - b2_linearSlop};
    box.upperBound = {point.x + b2_linearSlop, point.y + b2_linearSlop};
    out = CollidersTouching(box, mask, [&](const b2Fixture& f) { return f.TestPoint(ToB2(point)); });
    // The latest enabled comes first: serial 9 stands before serial 4, and OverlapPoint returns
    // that front entry.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->enableSerial_ > b->enableSerial_; });
    return out;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
    const std::vector<Collider*> all = OverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
