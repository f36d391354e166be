#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

Vec2 BodyVelocity(const Collider& collider) {
    const Rigidbody2D* body = collider.attachedBody();
    return body ? body->velocity() : Vec2{};
}

bool WithinDying(const GameObject& object, const GameObject* dyingRoot) {
    return dyingRoot && (&object == dyingRoot || object.IsChildOf(*dyingRoot));
}

// Calls `call` on every live component of `object`, disabled ones included,
// while the object is active. A call may add components (the list grows, so
// walk it by index) or destroy some (they stay in the list, dead, until the
// end of the frame).
template <typename F> void Tell(const Ref<GameObject>& ref, F&& call) {
    for (size_t i = 0;; ++i) {
        GameObject* object = ref.Get();
        if (!object || !object->activeInHierarchy()) return;
        const auto& components = object->components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (component->IsAlive()) call(*component);
    }
}

}  // namespace

ContactTracker::Pair* ContactTracker::FindOrAdd(Collider& a, Collider& b, bool trigger) {
    Collider* lo = &a;
    Collider* hi = &b;
    if (hi->InstanceId() < lo->InstanceId()) std::swap(lo, hi);
    const Key key{lo->InstanceId(), hi->InstanceId()};
    auto [it, added] = pairs_.try_emplace(key);
    if (added) {
        it->second.a.Reset(lo);
        it->second.b.Reset(hi);
        it->second.trigger = trigger;
        it->second.serial = nextSerial_++;
    }
    return &it->second;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    Pair* pair = FindOrAdd(*a, *b, trigger);
    if (pair->box2dTouching++ > 0 || pair->told || trigger) return;

    // The first touch of a solid pair: keep where and how fast it happened
    // (before the step's response changes the velocities).
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const int count = contact->GetManifold()->pointCount;
    pair->points.clear();
    for (int i = 0; i < count; ++i) pair->points.push_back({manifold.points[i].x, manifold.points[i].y});
    const b2Vec2 at = count > 0 ? manifold.points[0] : fa->GetBody()->GetWorldCenter();
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    // Pair side a is the collider with the lower id, which may be fixture B.
    const b2Vec2 rel = pair->a == a ? vb - va : va - vb;
    pair->relativeVelocity = {rel.x, rel.y};
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const Key key = a->InstanceId() < b->InstanceId() ? Key{a->InstanceId(), b->InstanceId()}
                                                      : Key{b->InstanceId(), a->InstanceId()};
    const auto it = pairs_.find(key);
    if (it != pairs_.end() && it->second.box2dTouching > 0) --it->second.box2dTouching;
}

void ContactTracker::ClearStaticOverlaps() {
    for (auto& [key, pair] : pairs_) pair.staticOverlap = false;
}

void ContactTracker::ReportStaticOverlap(Collider& a, Collider& b) { FindOrAdd(a, b, true)->staticOverlap = true; }

ContactTracker::Receivers ContactTracker::ReceiversOf(const Collider& collider, const GameObject* dyingRoot) const {
    Receivers receivers;
    GameObject& own = collider.gameObject();
    if (!WithinDying(own, dyingRoot)) receivers[0].Reset(&own);
    if (const Rigidbody2D* body = collider.body_.Get()) {
        GameObject& bodyObject = body->gameObject();
        if (&bodyObject != &own && !WithinDying(bodyObject, dyingRoot)) receivers[1].Reset(&bodyObject);
    }
    return receivers;
}

void ContactTracker::Queue(Call call, const Pair& pair, const GameObject* dyingRoot) {
    const Collider* a = pair.a.Get();
    const Collider* b = pair.b.Get();
    if (!a || !b) return;
    Event e{call,        pair.trigger, pair.a, pair.b, ReceiversOf(*a, dyingRoot), ReceiversOf(*b, dyingRoot),
            pair.serial, {},           {}};
    if (call == Call::Enter) {
        e.points = pair.points;
        e.relativeVelocity = pair.relativeVelocity;
    } else if (call == Call::Exit && !pair.trigger) {
        e.relativeVelocity = BodyVelocity(*b) - BodyVelocity(*a);
    }
    queue_.push_back(std::move(e));
}

void ContactTracker::AfterStep() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        if (!pair.a || !pair.b) {
            it = pairs_.erase(it);
            continue;
        }
        const bool touching = pair.box2dTouching > 0 || pair.staticOverlap;
        if (touching) {
            if (!pair.told) {
                pair.told = true;
                Queue(Call::Enter, pair, nullptr);
            }
            ++it;
        } else {
            if (pair.told) Queue(Call::Exit, pair, nullptr);
            it = pairs_.erase(it);
        }
    }
    Flush();

    // Stays go out directly, not through the queue: every lasting trigger
    // pair, as long as it has not ended meanwhile. Exits caused by these calls
    // are queued and follow.
    stays_.clear();
    for (const auto& [key, pair] : pairs_) {
        if (pair.told && pair.trigger) stays_.push_back({key, pair.serial});
    }
    flushing_ = true;
    for (const auto& [key, serial] : stays_) {
        for (int side = 0; side < 2; ++side) {
            const auto it = pairs_.find(key);
            if (it == pairs_.end() || it->second.serial != serial) break;
            Collider* self = (side == 0 ? it->second.a : it->second.b).Get();
            Collider* other = (side == 0 ? it->second.b : it->second.a).Get();
            if (!self || !other) break;
            const Ref<Collider> otherRef(other);
            for (const Ref<GameObject>& receiver : ReceiversOf(*self, nullptr)) {
                Tell(receiver, [&](Component& c) {
                    if (Collider* o = otherRef.Get()) c.OnTriggerStay(*o);
                });
            }
        }
    }
    flushing_ = false;
    Flush();
}

void ContactTracker::EndPairsOf(const Collider& collider, const GameObject* dyingRoot) {
    const uint64_t id = collider.InstanceId();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        if (it->second.told) Queue(Call::Exit, it->second, dyingRoot);
        it = pairs_.erase(it);
    }
}

bool ContactTracker::PairStillTold(const Event& event) const {
    const auto it = pairs_.find({event.a.Id(), event.b.Id()});
    return it != pairs_.end() && it->second.serial == event.serial && it->second.told;
}

void ContactTracker::Flush() {
    if (flushing_) return;  // the outer delivery loop picks up what is queued now
    flushing_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Event event = std::move(queue_[i]);
        Deliver(event);
    }
    queue_.clear();
    flushing_ = false;
}

void ContactTracker::Deliver(const Event& event) {
    if (!event.a || !event.b) return;
    if (event.call != Call::Exit && !PairStillTold(event)) return;

    // Side a is told about b, side b about a.
    auto tellSide = [&](const Receivers& receivers, const Ref<Collider>& self, const Ref<Collider>& other, float sign) {
        for (const Ref<GameObject>& receiver : receivers) {
            if (!self || !other) return;
            Collider& o = *other;
            if (event.trigger) {
                Tell(receiver, [&](Component& c) {
                    if (!other) return;
                    if (event.call == Call::Enter)
                        c.OnTriggerEnter(o);
                    else
                        c.OnTriggerExit(o);
                });
            } else {
                const Collision collision{&o, &o.gameObject(), event.points, event.relativeVelocity * sign};
                Tell(receiver, [&](Component& c) {
                    if (!other) return;
                    if (event.call == Call::Enter)
                        c.OnCollisionEnter(collision);
                    else if (event.call == Call::Exit)
                        c.OnCollisionExit(collision);
                });
            }
        }
    };
    tellSide(event.toA, event.a, event.b, 1.f);
    tellSide(event.toB, event.b, event.a, -1.f);
}

}  // namespace engine
