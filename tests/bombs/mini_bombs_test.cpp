// Mini bombs in the level scene: green minis stick to opaque ground and link
// to their stuck neighbours, a full-size explosion sets a linked group off in
// a chain (distance / 10 seconds apart), each mini carving its own hole;
// mini explosions set nothing off; purple minis link on their first frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bombs/ChainMini.h"
#include "bombs/DropPower.h"
#include "bombs/GroundScript.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/MiniPurpleBomb.h"
#include "bombs/SplitPower.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

using engine::Vec2;
// One frame at 60 Hz, used as slack in the timing checks: the tests read state only between steps,
// so a measured gap can be off by about a frame.
constexpr double kFrame = 1.0 / 60.0;

// The default test ground: 200 x 100 opaque pixels, world x 1..5, y -2.5..-0.5.
TestLevel SolidGround() { return TestLevel{}; }

// Creates the mini already active under the scene's base object, then hands it the mini explosions
// it may set off. The pool is filled before the caller runs another frame. A prefab without a
// ChainMini is returned as it is.
engine::GameObject& Spawn(LevelScene& s, const engine::Template& prefab, Vec2 at) {
    engine::InstantiateParams params;
    params.parent = s.gc().baseGame.Get();
    params.position = engine::Vec3{at, 0.f};
    params.active = true;
    engine::GameObject& mini = s.rt().Instantiate(prefab, params);
    std::vector<engine::Ref<engine::CircleCollider>> pool;
    for (auto* member : s.gc().miniExplosionsContainer->GetComponentsInChildren<engine::CircleCollider>(true)) {
        pool.emplace_back(member);
    }
    if (auto* chained = mini.GetComponent<zb::ChainMini>()) chained->explosionsPool = pool;
    return mini;
}

zb::SplitPower& Split(LevelScene& s) { return *s.gc().GetComponent<zb::SplitPower>(); }

zb::MiniGreenBomb& SpawnGreen(LevelScene& s, Vec2 at) {
    return *Spawn(s, *Split(s).miniGreenBombPrefab, at).GetComponent<zb::MiniGreenBomb>();
}
zb::MiniPurpleBomb& SpawnPurple(LevelScene& s, Vec2 at) {
    return *Spawn(s, *s.gc().GetComponent<zb::DropPower>()->miniPurpleBombPrefab, at).GetComponent<zb::MiniPurpleBomb>();
}

// Places a free full-size explosion (or, with `mini`, a mini explosion) at `at`.
engine::CircleCollider& Blast(LevelScene& s, Vec2 at, bool mini = false) {
    // The two kinds of explosion live in separate containers, so `mini` alone decides which pool
    // is searched.
    engine::GameObject* container =
        mini ? s.gc().miniExplosionsContainer.Get() : s.rt().FindWithTag("ExplosionsContainer");
    for (auto* member : container->GetComponentsInChildren<engine::CircleCollider>(true)) {
        // An active member is in use, so only an inactive one counts as free. That is why the
        // search asks for inactive children too.
        if (member->gameObject().activeSelf()) continue;
        member->transform().SetPosition(at);
        member->SetEnabled(true);
        // Position, collider and this entry in the static collection are settled before
        // activation, so the blast comes alive in place and not yet listed there.
        zb::GroundScript::explosions.Remove(member->gameObject());
        member->gameObject().SetActive(true);
        return *member;
    }
    // ADD_FAILURE marks the test failed but does not leave the function, so a reference still has
    // to be returned.
    ADD_FAILURE() << "no free explosion";
    return *container->GetComponentInChildren<engine::CircleCollider>(true);
}

// A mini counts as exploded once its first child is switched off. This comes later than its
// `exploding` flag, which is raised when it is set off.
bool Exploded(const engine::Component& mini) { return !mini.gameObject().GetChild(0)->activeSelf(); }

// Counts the pixels of the ground's working copy with alpha 50 or more. A carved hole shows up as
// a drop between two calls.
int OpaquePixels(const zb::GroundScript& ground) {
    int count = 0;
    for (const engine::Color32 p : ground.cloneTexture->GetPixels()) count += p.a >= 50;
    return count;
}

size_t Links(const engine::GameObject& mini) { return mini.GetComponentsInChildren<engine::LineRenderer>().size(); }

TEST(MiniGreenBomb, StuckMinisInARowGoOffInAChainEachCarvingItsHole) {
    LevelScene s(SolidGround());
    ASSERT_TRUE(s.WaitForHook());
    // These minis are spawned directly, so the count of moving ones is set by hand. Three reports
    // must bring it down to 0.
    Split(s).miniGBInMovement = 3;
    std::vector<zb::MiniGreenBomb*> row{&SpawnGreen(s, {2.f, -1.f}), &SpawnGreen(s, {2.8f, -1.f}),
                                        &SpawnGreen(s, {3.6f, -1.f})};
    s.h().Frames(3);
    for (zb::MiniGreenBomb* mini : row) {
        EXPECT_TRUE(mini->miniGreenBombInImage) << "stuck on the opaque ground";
        EXPECT_EQ(mini->GetComponent<engine::Rigidbody2D>()->velocity(), Vec2{});
    }
    EXPECT_EQ(Split(s).miniGBInMovement, 0) << "each stuck mini reported once";
    // Neighbours stand 0.8 apart and link. The two ends are 1.6 apart and do not, which gives 1, 2
    // and 1 connections.
    ASSERT_EQ(row[0]->connectedBombs.size(), 1u);
    ASSERT_EQ(row[1]->connectedBombs.size(), 2u);
    ASSERT_EQ(row[2]->connectedBombs.size(), 1u);
    EXPECT_EQ(row[0]->connectedBombs[0].Get(), &row[1]->gameObject());
    EXPECT_EQ(row[2]->connectedBombs[0].Get(), &row[1]->gameObject());
    EXPECT_EQ(Links(row[0]->gameObject()) + Links(row[1]->gameObject()) + Links(row[2]->gameObject()), 2u)
        << "each link drawn once, by the later of the two";

    // A full-size blast 0.6 units left of the first mini reaches it alone.
    const zb::GroundScript& ground = *s.rt().FindObjectOfType<zb::GroundScript>();
    // Taken before the blast, so that the blast's own hole is counted as well.
    int opaque = OpaquePixels(ground);
    int holes = 0;
    Blast(s, {1.4f, -1.f});
    std::vector<double> explodedAt(3, -1.0);
    ASSERT_TRUE(s.StepUntil(
        [&] {
            for (size_t i = 0; i < 3; ++i) {
                // Keeps only the first time each mini is seen exploded; -1 means not yet.
                if (explodedAt[i] < 0 && Exploded(*row[i])) explodedAt[i] = s.rt().time().time;
            }
            const int now = OpaquePixels(ground);
            // A step in which the count falls is one hole, however much it falls. This works
            // because the explosions are several frames apart.
            if (now < opaque) ++holes;
            opaque = now;
            // Four holes are expected: one from the full-size blast and one from each of the three
            // minis.
            return explodedAt[2] >= 0 && holes == 4;
        },
        2.f));
    // Neighbours are 0.8 apart, and 0.8 / 10 gives 0.08 seconds between their explosions.
    EXPECT_NEAR(explodedAt[1] - explodedAt[0], 0.08, kFrame + 1e-6);
    EXPECT_NEAR(explodedAt[2] - explodedAt[1], 0.08, kFrame + 1e-6);
    // The distance is measured from the first mini, which set this one off, and not from the
    // blast, which lies 1.4 away.
    EXPECT_NEAR(row[1]->distToExplosion, 0.8f, 1e-4f);
    for (zb::MiniGreenBomb* mini : row) {
        ASSERT_TRUE(mini->lastSpawnedExplosion);
        EXPECT_NE(mini->lastSpawnedExplosion->gameObject().name().find("Mini"), std::string::npos);
        EXPECT_FALSE(mini->GetComponent<engine::Collider>()->enabled());
        EXPECT_EQ(Links(mini->gameObject()), 0u) << "an exploded mini hides the lines it drew";
    }
    EXPECT_NE(row[0]->lastSpawnedExplosion.Get(), row[1]->lastSpawnedExplosion.Get());
    EXPECT_NE(row[1]->lastSpawnedExplosion.Get(), row[2]->lastSpawnedExplosion.Get());
}

TEST(MiniGreenBomb, AMiniExplosionDoesNotSetAStuckMiniOff) {
    LevelScene s(SolidGround());
    ASSERT_TRUE(s.WaitForHook());
    Split(s).miniGBInMovement = 1;
    zb::MiniGreenBomb& mini = SpawnGreen(s, {2.f, -1.f});
    s.h().Frames(3);
    ASSERT_TRUE(mini.miniGreenBombInImage);
    // Placed exactly on the mini, so distance cannot be why nothing happens.
    Blast(s, {2.f, -1.f}, /*mini=*/true);
    s.h().Seconds(1.f);
    // Both states are checked: neither waiting to explode nor already exploded.
    EXPECT_FALSE(mini.exploding);
    EXPECT_FALSE(Exploded(mini));
}

// A dropped mini falls straight down, rests on the ground's top and links
// there to the minis around it; one with no ground under it falls out of the
// view and is gone: none stays in the air.
TEST(MiniPurpleBomb, ADroppedMiniFallsRestsOnTheGroundAndLinksWhereItRests) {
    LevelScene s(SolidGround());
    ASSERT_TRUE(s.WaitForHook());
    zb::MiniPurpleBomb& first = SpawnPurple(s, {2.f, 1.5f});
    zb::MiniPurpleBomb& second = SpawnPurple(s, {2.7f, 1.5f});
    // x = -2 lies left of the ground, which spans 1 to 5. The Ref turns empty once the object is
    // destroyed, which the last check waits for.
    const engine::Ref<engine::GameObject> overTheVoid(&SpawnPurple(s, {-2.f, 1.5f}).gameObject());
    s.h().Frames(2);
    EXPECT_FALSE(first.landed) << "it does not hang where it was dropped";
    EXPECT_TRUE(first.connectedBombs.empty()) << "no link while it falls";

    ASSERT_TRUE(s.StepUntil([&] { return first.landed && second.landed; }, 3.f));
    const Vec2 rest = s.World(first.gameObject());
    EXPECT_FLOAT_EQ(rest.x, 2.f) << "straight down";
    // The ground's top is at -0.5 and the centre rests 0.22 above it, so y should be near -0.28.
    EXPECT_NEAR(rest.y, -0.5f + 0.22f, 0.1f) << "its rim on the ground's top row";
    s.h().Seconds(1.f);
    EXPECT_EQ(s.World(first.gameObject()), rest) << "and it stays there";
    ASSERT_EQ(first.connectedBombs.size(), 1u);
    ASSERT_EQ(second.connectedBombs.size(), 1u);
    // The link is mutual: each of the two, 0.7 apart, lists the other.
    EXPECT_EQ(first.connectedBombs[0].Get(), &second.gameObject());
    EXPECT_EQ(second.connectedBombs[0].Get(), &first.gameObject());

    ASSERT_TRUE(s.StepUntil([&] { return !overTheVoid; }, 4.f)) << "the one with nothing below is gone";
}

TEST(MiniPurpleBomb, ABlastTwoUnitsAwaySetsItOffAfterATenthOfTheDistance) {
    LevelScene s(SolidGround());
    ASSERT_TRUE(s.WaitForHook());
    zb::MiniPurpleBomb& mini = SpawnPurple(s, {-2.f, 3.f});
    s.h().Frames(1);
    // A blast whose reach is widened to touch a mini two units from its centre.
    engine::CircleCollider& blast = Blast(s, {0.f, 3.f});
    // Widened before the next step runs, so 2.1 just covers the distance of 2.
    blast.SetRadius(2.1f);
    ASSERT_TRUE(s.StepUntil([&] { return mini.exploding; }, 1.f));
    const double setOffAt = s.rt().time().time;
    EXPECT_NEAR(mini.distToExplosion, 2.f, 1e-4f);
    ASSERT_TRUE(s.StepUntil([&] { return Exploded(mini); }, 1.f));
    // 2 / 10 gives 0.2 seconds, counted from the step in which `exploding` was first seen.
    EXPECT_NEAR(s.rt().time().time - setOffAt, 0.2, kFrame + 1e-6);
    EXPECT_FALSE(mini.GetComponent<engine::Collider>()->enabled());
}

}  // namespace
}  // namespace zbtest
