#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/ContactLog.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Vec2;
using engine::testing::Harness;
using physics_test::World;

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->gameObject().name());
    return out;
}

// The mini bombs' neighbour query: a circle over colliders on named layers,
// triggers included, sorted by distance; colliders on other layers, out of
// reach or disabled are left out. Colliders created this frame count.
TEST(PhysicsQuery, OverlapCircleHonoursLayersAndDistanceOrder) {
    Harness h;
    PhysicsWorld& world = World(h);
    const int green = world.layers().Define("MiniGreenBomb");
    const int purple = world.layers().Define("MiniPurpleBomb");
    auto make = [&](const std::string& name, Vec2 at, int layer, bool trigger = false) -> GameObject& {
        auto& o = h.Create(name);
        o.transform().SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<CircleCollider>(0.2f).SetTrigger(trigger);
        return o;
    };
    make("Self", {0.f, 0.f}, green);
    make("FarGreen", {0.9f, 0.f}, green);
    make("NearPurple", {0.f, -0.5f}, purple, true);
    make("MidGreen", {-0.7f, 0.f}, green);
    make("Default", {0.3f, 0.f}, 0);
    make("OutOfReach", {1.3f, 0.f}, green);
    make("Disabled", {0.1f, 0.1f}, green).GetComponent<CircleCollider>()->SetEnabled(false);

    const auto mask = world.layers().Mask({"MiniGreenBomb", "MiniPurpleBomb"});
    EXPECT_EQ(Names(world.OverlapCircleAll({0.f, 0.f}, 1.f, mask)),
              (std::vector<std::string>{"Self", "NearPurple", "MidGreen", "FarGreen"}));
    EXPECT_EQ(Names(world.OverlapCircleAll({0.f, 0.f}, 1.f, world.layers().Mask({"MiniPurpleBomb"}))),
              std::vector<std::string>{"NearPurple"});
    EXPECT_EQ(Names(world.OverlapCircleAll({0.f, 0.f}, 0.25f)), (std::vector<std::string>{"Self", "Default"}));
}

// The point query finds what covers a point, also inside a concave polygon
// away from its edges, and puts the most recently enabled collider on top.
TEST(PhysicsQuery, OverlapPointTopmostIsTheLastEnabled) {
    Harness h;
    PhysicsWorld& world = World(h);
    auto& ground = h.Create("Ground");
    ground.AddComponent<engine::PolygonCollider>(
        std::vector<engine::PolygonCollider::Path>{{{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}});
    auto& bomb = h.Create("Bomb");
    bomb.transform().SetPosition({1.f, 2.f});
    bomb.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    auto& bombCollider = bomb.AddComponent<CircleCollider>(0.5f);

    EXPECT_EQ(Names(world.OverlapPointAll({1.f, 2.f})), (std::vector<std::string>{"Bomb", "Ground"}));
    EXPECT_EQ(world.OverlapPoint({3.f, 3.f}), nullptr);  // in the notch
    EXPECT_EQ(world.OverlapPoint({5.f, 3.5f})->gameObject().name(), "Ground");

    ground.GetComponent<engine::PolygonCollider>()->SetEnabled(false);
    ground.GetComponent<engine::PolygonCollider>()->SetEnabled(true);
    EXPECT_EQ(world.OverlapPoint({1.f, 2.f})->gameObject().name(), "Ground");
    EXPECT_EQ(world.OverlapPoint({1.f, 2.f}, engine::PhysicsLayers::MaskOf(1)), nullptr);

    // Colliders follow their body, and a static collider follows its parent.
    bomb.transform().SetPosition({10.f, 10.f});
    EXPECT_EQ(world.OverlapPoint({10.2f, 10.f}), &bombCollider);
    auto& marker = h.Create("Marker", &ground);
    marker.transform().SetLocalPosition({1.f, 0.f});
    marker.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    ground.transform().SetPosition({-20.f, 0.f});
    EXPECT_EQ(world.OverlapPoint({-19.f, 0.f})->gameObject().name(), "Marker");
    EXPECT_EQ(world.OverlapPoint({-19.f, 2.f})->gameObject().name(), "Ground");
    EXPECT_EQ(world.OverlapPoint({1.f, 2.f}), nullptr);
}

}  // namespace
