#pragma once
// Test helpers for the physics tests: a component that writes down every
// contact call it receives, and stepping by whole physics steps.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"

namespace physics_test {

// Records "enter X", "stay X", "exit X" (triggers) and "hit X", "unhit X"
// (collisions), X being the other object's name.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { calls.push_back("enter " + other.gameObject().name()); }
    void OnTriggerStay(engine::Collider& other) override { calls.push_back("stay " + other.gameObject().name()); }
    void OnTriggerExit(engine::Collider& other) override { calls.push_back("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        calls.push_back("hit " + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        calls.push_back("unhit " + c.gameObject->name());
        collisions.push_back(c);
    }

    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
    // The calls without the stays, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind("stay ", 0) != 0) out.push_back(c);
        }
        return out;
    }
};

inline engine::PhysicsWorld& World(engine::testing::Harness& h) { return h.rt().System<engine::PhysicsWorld>(); }

// Steps frames until `steps` more physics steps have run.
inline void Steps(engine::testing::Harness& h, int steps) {
    const uint64_t target = World(h).stepCount() + static_cast<uint64_t>(steps);
    while (World(h).stepCount() < target) h.Frames(1);
}

}  // namespace physics_test
