// One physics step of a busy level: 60 dynamic circles falling through a
// kinematic ground trigger (a concave outline of 400 corners) and 30 static
// explosion triggers onto a floor, many of them overlapping at once.
// Paired with the same bodies on plain Box2D (no components, no contact
// calls, no own overlap pass for non-dynamic pairs): the engine's step
// should cost at most 1.2 times that.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <box2d/box2d.h>

#include "bench/BenchSupport.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::Vec2;

// A blob of radius about 5 with a wavy, concave edge.
std::vector<Vec2> GroundOutline(int corners) {
    std::vector<Vec2> path;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(corners);
        const float r = 5.f * (1.f + 0.15f * std::sin(7.f * a) + 0.06f * std::sin(31.f * a));
        path.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return path;
}

void BM_PhysicsStep(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    engine::PhysicsWorld& world = rt.System<engine::PhysicsWorld>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.f, 1.f);

    auto& ground = rt.CreateObject("Ground");
    ground.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic).SetContinuousDetection(true);
    auto& outline = ground.AddComponent<engine::PolygonCollider>(std::vector<std::vector<Vec2>>{GroundOutline(400)});
    outline.SetTrigger(true);

    auto wall = [&](Vec2 at, Vec2 size) {
        auto& o = rt.CreateObject("Wall");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>(size);
    };
    wall({0.f, -2.5f}, {8.f, 1.f});
    wall({-4.5f, 1.f}, {1.f, 8.f});
    wall({4.5f, 1.f}, {1.f, 8.f});

    for (int i = 0; i < 30; ++i) {
        auto& e = rt.CreateObject("Explosion");
        e.transform().SetPosition({u(rng) * 5.f, u(rng) * 5.f});
        e.AddComponent<engine::CircleCollider>(0.8f).SetTrigger(true);
    }
    std::vector<engine::Rigidbody2D*> balls;
    for (int i = 0; i < 60; ++i) {
        auto& b = rt.CreateObject("Ball");
        balls.push_back(&b.AddComponent<engine::Rigidbody2D>());
        b.AddComponent<engine::CircleCollider>(0.25f);
    }
    auto scatter = [&] {
        for (engine::Rigidbody2D* b : balls) {
            b->transform().SetPosition({u(rng) * 3.5f, 1.5f + u(rng) * 2.5f});
            b->SetVelocity({u(rng) * 3.f, u(rng) * 3.f});
        }
    };
    scatter();
    world.OnFixedStep(engine::Time::kFixedDeltaTime);

    // Every second the balls are dropped again, so the measured steps cover
    // falling, overlapping and piling up, never a scene at rest.
    int step = 0;
    for (auto _ : state) {
        if (++step % 50 == 0) {
            state.PauseTiming();
            scatter();
            state.ResumeTiming();
        }
        world.OnFixedStep(engine::Time::kFixedDeltaTime);
    }
    state.counters["ground_pieces"] = static_cast<double>(outline.pieces().size());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The reference: the same ground pieces, walls, explosion circles and balls
// as one plain Box2D world, stepped with the engine's iterations and dropped
// again on the same schedule from the same random sequence.
void BM_PhysicsStepPlainBox2D(benchmark::State& state) {
    b2World world({0.f, -9.81f});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.f, 1.f);

    b2BodyDef groundDef;
    groundDef.type = b2_kinematicBody;
    groundDef.bullet = true;
    b2Body* ground = world.CreateBody(&groundDef);
    const auto pieces = engine::DecomposeIntoConvex({GroundOutline(400)});
    for (const auto& piece : pieces) {
        std::vector<b2Vec2> points;
        for (const Vec2& p : piece) points.push_back({p.x, p.y});
        b2PolygonShape polygon;
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices) continue;
        polygon.Set(points.data(), static_cast<int>(points.size()));
        b2FixtureDef fixture;
        fixture.shape = &polygon;
        fixture.isSensor = true;
        ground->CreateFixture(&fixture);
    }
    const auto wall = [&](Vec2 at, Vec2 size) {
        b2BodyDef def;
        def.position = {at.x, at.y};
        b2PolygonShape box;
        box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        world.CreateBody(&def)->CreateFixture(&box, 0.f);
    };
    wall({0.f, -2.5f}, {8.f, 1.f});
    wall({-4.5f, 1.f}, {1.f, 8.f});
    wall({4.5f, 1.f}, {1.f, 8.f});
    for (int i = 0; i < 30; ++i) {
        b2BodyDef def;
        def.position = {u(rng) * 5.f, u(rng) * 5.f};
        b2CircleShape circle;
        circle.m_radius = 0.8f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.isSensor = true;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    std::vector<b2Body*> balls;
    for (int i = 0; i < 60; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        balls.push_back(body);
    }
    const auto scatter = [&] {
        for (b2Body* b : balls) {
            const float x = u(rng) * 3.5f;
            const float y = 1.5f + u(rng) * 2.5f;
            b->SetTransform({x, y}, 0.f);
            const float vx = u(rng) * 3.f;
            const float vy = u(rng) * 3.f;
            b->SetLinearVelocity({vx, vy});
            b->SetAwake(true);
        }
    };
    scatter();
    const float dt = engine::Time::kFixedDeltaTime;
    world.Step(dt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    int step = 0;
    for (auto _ : state) {
        if (++step % 50 == 0) {
            state.PauseTiming();
            scatter();
            state.ResumeTiming();
        }
        world.Step(dt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    }
    state.counters["ground_pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_PhysicsStepPlainBox2D)->Unit(benchmark::kMicrosecond);

// Splitting the 400-corner outline into convex pieces (done when a polygon
// collider gets its paths).
void BM_DecomposeOutline(benchmark::State& state) {
    const std::vector<std::vector<Vec2>> paths{GroundOutline(400)};
    for (auto _ : state) benchmark::DoNotOptimize(engine::DecomposeIntoConvex(paths));
}
BENCHMARK(BM_DecomposeOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
