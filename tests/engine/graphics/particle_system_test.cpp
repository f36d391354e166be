// One-shot particle effects: bursts, motion, colour and their end.

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Runs one-shot particle effects in a headless harness and checks them through particle counts,
// positions, colours and drawn pixels. Debris() is the base recipe; most tests use it as it is or
// change a copy to isolate one property. Time moves either through the harness clock, which obeys
// the game's time scale, or through Simulate, which takes the step directly. Settings and the
// start colour have to be in place before the first tick, because that tick emits the burst due at
// time zero.
ParticleSettings Debris() {
    ParticleSettings s;
    // Each burst is a time and a count: 12 particles at once and 8 more after 0.25 s, 20 in all.
    s.bursts = {{0.f, 12}, {0.25f, 8}};
    // The shortest life, 0.4 s, outlasts the gap to the second burst, so both bursts are alive
    // together. The last particle is gone by 0.25 + 0.6 = 0.85 s.
    s.lifetime = {0.4f, 0.6f};
    s.speed = {2.f, 4.f};
    s.gravity = {0.f, -10.f};
    s.startSize = {0.1f, 0.1f};
    // A factor on the start size, not a size: half way through life a 0.1 particle measures 0.1 *
    // 0.75.
    s.endSize = 0.5f;
    s.startColorOverLife = Color::White();
    s.endColorOverLife = {1.f, 1.f, 1.f, 0.f};
    return s;
}

Template DebrisTemplate() {
    Template t;
    t.name = "Debris";
    t.build = [](GameObject& root) { root.AddComponent<ParticleSystem>(Debris()); };
    return t;
}

TEST(ParticleSystemTest, BurstsComeOutOnTimeAndTheEffectEndsWhenTheLastParticleDies) {
    testing::Harness h;
    GameObject& o = h.Create("Debris");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>(Debris());
    EXPECT_TRUE(ps.isPlaying()) << "plays when enabled";
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before the first tick";
    h.Frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    h.Seconds(0.25f);
    EXPECT_EQ(ps.particleCount(), 20) << "the second burst joined the first";
    EXPECT_FALSE(ps.isEmitting());
    // Adds up to the 0.85 s by which even the longest-lived particle of the second burst has died.
    h.Seconds(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    h.Seconds(1.f);
    EXPECT_EQ(ps.particleCount(), 0) << "played once: no new bursts";
}

TEST(ParticleSystemTest, ParticlesFlyOutFallAndFadeInGameTime) {
    testing::Harness h;
    GameObject& o = h.Create("Debris");
    o.transform().SetPosition({5.f, 5.f});
    ParticleSettings s = Debris();
    s.bursts = {{0.f, 1}};
    // Equal ends leave a range no room for chance, so the results below can be worked out by hand.
    s.speed = {3.f, 3.f};
    s.direction = 0.f;  // straight to the right
    s.spread = 0.f;
    s.lifetime = {1.f, 1.f};
    ParticleSystem& ps = o.AddComponent<ParticleSystem>(s);
    ps.Simulate(0.f);  // emits the first burst
    ASSERT_EQ(ps.particleCount(), 1);
    ps.Simulate(0.5f);
    const ParticleSystem::Particle& p = ps.particles()[0];
    // 5 + 3 * 0.5 = 6.5. Gravity likewise gives a vertical speed of -10 * 0.5 = -5, and at half of
    // the 1 s life the alpha is half way from 1 to 0.
    EXPECT_NEAR(p.position.x, 6.5f, 1e-4f);
    EXPECT_LT(p.position.y, 5.f) << "gravity pulls it down";
    EXPECT_NEAR(p.velocity.y, -5.f, 1e-4f);
    EXPECT_NEAR(ps.SizeOf(p), 0.1f * 0.75f, 1e-5f);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 1e-5f);

    h.rt().time().timeScale = 0.f;
    // Copied by value, because p refers to the live particle and would follow any movement.
    const Vec2 frozen = p.position;
    h.Frames(30);
    EXPECT_EQ(ps.particles()[0].position, frozen) << "a paused game holds the particles";
}

TEST(ParticleSystemTest, EachCopyTakesTheStartColourItIsGivenBeforeItsFirstTick) {
    testing::Harness h;
    const Template debris = DebrisTemplate();
    struct Case {
        Color given, expected;
    };
    const Case cases[] = {
        {{0.2f, 0.4f, 0.6f, 1.f}, {0.2f, 0.4f, 0.6f, 1.f}},
        // An almost transparent ground pixel with 1 added to its alpha.
        {{0.9f, 0.8f, 0.1f, 0.1f + 1.f}, {0.9f, 0.8f, 0.1f, 1.f}},
    };
    std::vector<ParticleSystem*> copies;
    for (const Case& c : cases) {
        GameObject& copy = h.rt().Instantiate(debris);
        ParticleSystem* ps = copy.GetComponent<ParticleSystem>();
        // Set between Instantiate and the first frame, so the burst at time zero already takes
        // this colour.
        ps->SetStartColor(c.given);
        copies.push_back(ps);
    }
    h.Frames(1);
    for (size_t i = 0; i < copies.size(); ++i) {
        // Without this check an effect that emitted nothing would pass, as the loop below would
        // have nothing to compare.
        ASSERT_GT(copies[i]->particleCount(), 0);
        for (const auto& p : copies[i]->particles()) {
            EXPECT_EQ(p.color, cases[i].expected);
        }
    }
}

TEST(ParticleSystemTest, EffectCanRemoveItsObjectWhenDone) {
    testing::Harness h;
    GameObject& o = h.Create("Debris");
    ParticleSettings s = Debris();
    s.destroyWhenDone = true;
    const Ref<GameObject> ref(o);
    o.AddComponent<ParticleSystem>(s);
    // The second burst started at 0.25 s and lives at least 0.4 s, so at 0.5 s its particles are
    // still there; at 1 s all are gone.
    h.Seconds(0.5f);
    EXPECT_TRUE(ref) << "still showing particles";
    h.Seconds(0.5f);
    EXPECT_FALSE(ref);

    // An effect that never played is not removed.
    GameObject& idle = h.Create("Idle");
    const Ref<GameObject> idleRef(idle);
    ParticleSettings quiet = Debris();
    quiet.destroyWhenDone = true;
    quiet.playOnEnable = false;
    idle.AddComponent<ParticleSystem>(quiet);
    h.Seconds(1.f);
    EXPECT_TRUE(idleRef);
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Each call builds its own harness, so the two runs share no state.
    auto positions = [] {
        testing::Harness h;
        ParticleSystem& ps = h.Create("Debris").AddComponent<ParticleSystem>(Debris());
        h.Frames(10);
        std::vector<Vec2> out;
        for (const auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    const std::vector<Vec2> first = positions();
    EXPECT_EQ(first, positions());
    ASSERT_GT(first.size(), 1u);
    EXPECT_NE(first[0], first[1]) << "particles differ from one another";
}

TEST(ParticleSystemDrawTest, ParticlesAreDrawnAsQuadsInTheirColour) {
    testing::Harness h({.display = true});
    h.Create("Camera").AddComponent<Camera>(3.6f, Color::Black());
    ParticleSettings s;
    s.bursts = {{0.f, 1}};
    s.speed = {0.f, 0.f};
    s.gravity = {};
    s.lifetime = {10.f, 10.f};
    s.startSize = {0.5f, 0.5f};
    s.endSize = 1.f;
    s.endColorOverLife = Color::White();
    ParticleSystem& ps = h.Create("Spark").AddComponent<ParticleSystem>(s);
    ps.SetStartColor({0.f, 1.f, 0.f, 1.f});
    h.Frames(2);
    EXPECT_EQ(h.PixelAt(640, 360).g, 255);
    // This point is about 28 pixels from the centre, beyond a circle of radius 25 but inside a
    // 50-pixel square, so it shows that the corners are filled.
    EXPECT_EQ(h.PixelAt(640 + 20, 360 - 20).g, 255);
    EXPECT_EQ(h.PixelAt(640 + 30, 360).g, 0) << "outside the 0.5-unit quad";
}

}  // namespace
}  // namespace engine
