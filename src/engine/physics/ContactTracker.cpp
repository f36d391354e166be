#include "engine/physics/ContactTracker.h"

#include <algorithm>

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

// Calls `call` on every live component of `object` that handles `which`
// (one ContactCall), disabled ones included, while the object is active. A
// call may add components (the list grows, so walk it by index) or destroy
// some (they stay in the list, dead, until the end of the frame).
template <typename F> void Tell(const Ref<GameObject>& ref, uint8_t which, F&& call) {
    for (size_t i = 0;; ++i) {
        GameObject* object = ref.Get();
        if (!object || !(object->contactCalls() & which) || !object->activeInHierarchy()) return;
        const auto& components = object->components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (component->IsAlive() && (component->contactCalls() & which)) call(*component);
    }
}

// The same for a stay. Objects and components are freed only at the end of
// the frame, never during a physics step, so the stays (the bulk of the
// calls) are told through plain pointers checked for life, without taking
// references.
template <typename F> void TellStay(GameObject* object, F&& call) {
    for (size_t i = 0;; ++i) {
        if (!(object->contactCalls() & kTriggerStayCall) || !object->IsAlive() || !object->activeInHierarchy()) return;
        const auto& components = object->components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (component->IsAlive() && (component->contactCalls() & kTriggerStayCall)) call(*component);
    }
}

}  // namespace

size_t ContactTracker::IndexOf(const Key& key) const {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    return it != keys_.end() && *it == key ? static_cast<size_t>(it - keys_.begin()) : kNone;
}

template <typename Keep> void ContactTracker::KeepPairs(Keep&& keep) {
    size_t kept = 0;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!keep(i)) {
            slots_[slotOf_[i]] = Pair{};
            freeSlots_.push_back(slotOf_[i]);
            continue;
        }
        keys_[kept] = keys_[i];
        slotOf_[kept] = slotOf_[i];
        ++kept;
    }
    keys_.resize(kept);
    slotOf_.resize(kept);
}

ContactTracker::Pair* ContactTracker::FindOrAdd(Collider& a, Collider& b, bool trigger) {
    Collider* lo = &a;
    Collider* hi = &b;
    if (hi->InstanceId() < lo->InstanceId()) std::swap(lo, hi);
    const Key key{lo->InstanceId(), hi->InstanceId()};
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    const auto index = at - keys_.begin();
    if (at != keys_.end() && *at == key) return &PairAt(static_cast<size_t>(index));
    uint32_t slot = 0;
    if (freeSlots_.empty()) {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    keys_.insert(at, key);
    slotOf_.insert(slotOf_.begin() + index, slot);
    Pair& pair = slots_[slot];
    pair.a.Reset(lo);
    pair.b.Reset(hi);
    pair.trigger = trigger;
    pair.serial = nextSerial_++;
    return &pair;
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
    if (const size_t index = IndexOf(key); index != kNone && PairAt(index).box2dTouching > 0)
        --PairAt(index).box2dTouching;
}

void ContactTracker::ClearStaticOverlaps() {
    for (size_t i = 0; i < keys_.size(); ++i) PairAt(i).staticOverlap = false;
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
    // Pairs that ended are dropped; the calls are only queued here.
    KeepPairs([this](size_t i) {
        Pair& pair = PairAt(i);
        if (!pair.a || !pair.b) return false;
        if (pair.box2dTouching > 0 || pair.staticOverlap) {
            if (!pair.told) {
                pair.told = true;
                Queue(Call::Enter, pair, nullptr);
            }
            return true;
        }
        if (pair.told) Queue(Call::Exit, pair, nullptr);
        return false;
    });
    Flush();

    // Stays go out directly, not through the queue: every lasting trigger
    // pair, as long as it has not ended meanwhile. Exits caused by these calls
    // are queued and follow. Pairs of which no side has a stay handler are
    // passed over (the objects told about a collider: its own and its body's).
    const auto heardCalls = [](const Ref<Collider>& ref) -> uint8_t {
        const Collider* collider = ref.Get();
        if (!collider) return 0;
        uint8_t calls = collider->gameObject().contactCalls();
        if (const Rigidbody2D* body = collider->body_.Get()) calls |= body->gameObject().contactCalls();
        return calls;
    };
    stays_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) {
        const Pair& pair = PairAt(i);
        if (pair.told && pair.trigger && (heardCalls(pair.a) | heardCalls(pair.b)) & kTriggerStayCall)
            stays_.push_back({keys_[i], pair.serial, i});
    }
    flushing_ = true;
    for (const auto& [key, serial, at] : stays_) {
        for (int side = 0; side < 2; ++side) {
            // Where the pair was, unless a call has added or removed pairs since.
            const size_t index = at < keys_.size() && keys_[at] == key ? at : IndexOf(key);
            if (index == kNone || PairAt(index).serial != serial) break;
            const Pair& pair = PairAt(index);
            Collider* self = (side == 0 ? pair.a : pair.b).Get();
            Collider* other = (side == 0 ? pair.b : pair.a).Get();
            if (!self || !other) break;
            GameObject* own = &self->gameObject();
            const Rigidbody2D* body = self->body_.Get();
            GameObject* bodyObject = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
            for (GameObject* receiver : {own, bodyObject}) {
                if (!receiver) continue;
                TellStay(receiver, [&](Component& c) {
                    if (other->IsAlive()) c.OnTriggerStay(*other);
                });
            }
        }
    }
    flushing_ = false;
    Flush();
}

void ContactTracker::EndPairsOf(const Collider& collider, const GameObject* dyingRoot) {
    const uint64_t id = collider.InstanceId();
    KeepPairs([&](size_t i) {
        if (keys_[i].first != id && keys_[i].second != id) return true;
        if (PairAt(i).told) Queue(Call::Exit, PairAt(i), dyingRoot);
        return false;
    });
}

bool ContactTracker::PairStillTold(const Event& event) const {
    const size_t index = IndexOf({event.a.Id(), event.b.Id()});
    return index != kNone && PairAt(index).serial == event.serial && PairAt(index).told;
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
                Tell(receiver, event.call == Call::Enter ? kTriggerEnterCall : kTriggerExitCall, [&](Component& c) {
                    if (!other) return;
                    if (event.call == Call::Enter)
                        c.OnTriggerEnter(o);
                    else
                        c.OnTriggerExit(o);
                });
            } else {
                const Collision collision{&o, &o.gameObject(), event.points, event.relativeVelocity * sign};
                Tell(receiver, event.call == Call::Enter ? kCollisionEnterCall : kCollisionExitCall, [&](Component& c) {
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
