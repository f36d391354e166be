#pragma once
// Bookkeeping of the contacts between colliders and their delivery to
// behaviours.
//
// A pair of colliders touches while at least one Box2D contact between their
// fixtures touches, or while the world's own overlap test between two
// non-dynamic sides finds them overlapping. Box2D reports its contacts
// while it steps (and when fixtures are destroyed); those reports only
// update counts. After the step the pairs are compared with what has been
// told: pairs that began get their enter calls, pairs that ended their exit
// calls, and every trigger pair that lasts gets OnTriggerStay. A collider
// that leaves the world ends its pairs at once. Calls go out through a queue
// so that a behaviour that changes the world while being called never sees
// a half-updated state; calls for a pair that has ended meanwhile are
// dropped. A call goes only to components whose class handles it (see
// Component::contactCalls), and a pair of which no side handles stays is
// not walked for them.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;

class ContactTracker : public b2ContactListener {
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The world's own overlap test: clear the previous results, then report
    // each overlapping pair of the current step.
    void ClearStaticOverlaps();
    void ReportStaticOverlap(Collider& a, Collider& b);

    // After a step: enter and exit calls, then the stays, delivered now.
    void AfterStep();
    // `collider` leaves the world: its pairs end and their exit calls are
    // queued (not for objects at or below `dyingRoot`, which is being
    // destroyed). Flush delivers them.
    void EndPairsOf(const Collider& collider, const GameObject* dyingRoot);
    // Delivers the queued calls (unless a delivery is already running, which
    // then delivers them itself).
    void Flush();

    size_t pairCount() const { return keys_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;  // collider instance ids, lower first

    struct Pair {
        Ref<Collider> a, b;  // a has the lower instance id
        bool trigger = false;
        int box2dTouching = 0;
        bool staticOverlap = false;
        bool told = false;  // the enter call has gone out
        uint64_t serial = 0;
        std::vector<Vec2> points;  // where a solid contact began
        Vec2 relativeVelocity{};   // b's velocity minus a's when it began
    };

    enum class Call { Enter, Exit };
    using Receivers = std::array<Ref<GameObject>, 2>;
    struct Event {
        Call call;
        bool trigger;
        Ref<Collider> a, b;
        Receivers toA, toB;  // objects told on a's side and on b's side
        uint64_t serial;
        std::vector<Vec2> points;
        Vec2 relativeVelocity;
    };

    // The pairs' keys are kept sorted (calls go out in the order of the
    // pairs' ids), each with the slot of its pair in a pool, so that a few
    // hundred keys are searched in one small block of memory and adding a
    // pair moves keys, not pairs.
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t IndexOf(const Key& key) const;  // in keys_; kNone when there is no such pair
    Pair& PairAt(size_t index) { return slots_[slotOf_[index]]; }
    const Pair& PairAt(size_t index) const { return slots_[slotOf_[index]]; }
    // Keeps the pairs `keep` accepts (given the index), in order, and frees the slots of the others.
    template <typename Keep> void KeepPairs(Keep&& keep);

    Pair* FindOrAdd(Collider& a, Collider& b, bool trigger);
    Receivers ReceiversOf(const Collider& collider, const GameObject* dyingRoot) const;
    void Queue(Call call, const Pair& pair, const GameObject* dyingRoot);
    void Deliver(const Event& event);
    bool PairStillTold(const Event& event) const;

    PhysicsWorld& world_;
    std::vector<Key> keys_;
    std::vector<uint32_t> slotOf_;  // beside keys_: where each pair is in slots_
    std::vector<Pair> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Event> queue_;
    // Pairs owed a stay this step: key, serial and where the pair was.
    struct Stay {
        Key key;
        uint64_t serial;
        size_t at;
    };
    std::vector<Stay> stays_;
    uint64_t nextSerial_ = 1;
    bool flushing_ = false;
};

}  // namespace engine
