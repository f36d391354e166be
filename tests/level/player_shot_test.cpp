// Shots played through the pointer like a player: press the hooked bomb,
// drag, let go. The pull circle and its cancel, the arrow, the release spin
// of each kind, the throw's reach, the ground's stop test on opaque and
// carved pixels, the hole and its percentage, and a level won from the first
// shot to the record in the save file.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bombs/GroundScript.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/LevelSceneLayout.h"
#include "state/save/SaveFile.h"
#include "engine/ui/Image.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"

namespace zbtest {
namespace {

namespace layout = zb::level_layout;
using engine::Vec2;

constexpr float kMaxPull = layout::kPullReach - 0.1f;

// A level whose small ground sits in the top-right corner, out of every
// throw's way: a bomb flies freely.
TestLevel OpenSky(std::vector<std::string> bombs = {"Bomb", "Bomb"}) {
    TestLevel level;
    level.ground = {20, 20, [](int, int) { return true; }};
    level.position = {8.5f, 4.6f};
    level.bombs = std::move(bombs);
    return level;
}

zb::GroundScript& Ground(LevelScene& s) { return *s.rt().FindObjectOfType<zb::GroundScript>(); }

int OpaquePixels(const zb::GroundScript& ground) {
    int count = 0;
    for (const engine::Color32 p : ground.cloneTexture->GetPixels()) count += p.a >= 50;
    return count;
}

// Where a bomb thrown with the finger let go at `pull` flies, frame by
// frame from the end of its release until its explosion begins.
struct Flight {
    std::vector<Vec2> path;
    float secondsToExplosion = 0.f;
};

Flight Throw(LevelScene& s, Vec2 pull) {
    EXPECT_TRUE(s.WaitForHook());
    engine::Ref<engine::GameObject> bomb = s.gc().levelBombs.at(0);
    zb::Bomb& behaviour = *bomb->GetComponent<zb::Bomb>();
    s.Pull(pull);
    EXPECT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
    Flight flight;
    const double launchedAt = s.rt().time().time;
    s.StepUntil([&] {
        if (!bomb) return true;
        flight.path.push_back(s.World(*bomb));
        return behaviour.exploding;
    });
    flight.secondsToExplosion = static_cast<float>(s.rt().time().time - launchedAt);
    return flight;
}

Flight ProbeFlight(Vec2 pull) {
    LevelScene probe(OpenSky());
    return Throw(probe, pull);
}

Vec2 Hook() { return layout::kHook; }
// The strongest pull: down and back, to the edge of the pull circle.
Vec2 FullPull() { return Hook() + Vec2{-1.f, -1.f}.Normalized() * kMaxPull; }

TEST(PlayerShot, ThePullStaysInItsCircleTheArrowFollowsAndRisingCancels) {
    LevelScene s(OpenSky());
    ASSERT_TRUE(s.WaitForHook());
    engine::GameObject& bomb = s.HookedBomb();
    zb::GameController& gc = s.gc();

    s.Pull(Hook() + Vec2{-3.f, -3.f}, 12, /*release=*/false);
    const Vec2 held = s.World(bomb) - Hook();
    EXPECT_NEAR(held.Length(), kMaxPull, 1e-4f) << "held on the pull circle";
    EXPECT_NEAR(held.x, held.y, 1e-4f) << "in the finger's direction";
    ASSERT_TRUE(gc.arrow->activeSelf());
    s.h().Frames(1);
    EXPECT_NEAR(gc.arrowRT->size().y, kMaxPull * 70.f, 0.01f);
    EXPECT_NEAR(gc.arrow->transform().rotation(), -45.f, 0.01f) << "pointing up and to the right";
    const engine::Color fullPull = gc.arrow->GetComponent<engine::ui::Image>()->color();

    s.h().PointerMove(s.Screen(Hook() + Vec2{0.f, -1.f}));
    s.h().Frames(1);
    EXPECT_NEAR((s.World(bomb) - (Hook() + Vec2{0.f, -1.f})).Length(), 0.f, 1e-3f);
    EXPECT_NEAR(gc.arrowRT->size().y, 70.f, 0.1f);
    EXPECT_NEAR(gc.arrow->transform().rotation(), 0.f, 0.01f);
    // Its colour shows the strength too: a softer pull, a paler, yellower arrow.
    const engine::Color softerPull = gc.arrow->GetComponent<engine::ui::Image>()->color();
    EXPECT_GT(softerPull.g, fullPull.g + 0.2f);

    // A little above the hook the bomb slides along the hook's height.
    s.h().PointerMove(s.Screen(Hook() + Vec2{5.f, 0.5f}));
    s.h().Frames(1);
    EXPECT_NEAR(s.World(bomb).x, Hook().x + kMaxPull, 1e-3f);
    EXPECT_NEAR(s.World(bomb).y, Hook().y, 1e-3f);

    // Well above it the pull is let go: the bomb returns at 10 units a second.
    s.h().PointerMove(s.Screen(Hook() + Vec2{-1.f, -0.5f}));
    s.h().PointerMove(s.Screen(Hook() + Vec2{0.f, 1.2f}));
    Vec2 last = s.World(bomb);
    float longestStep = 0.f;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            longestStep = std::max(longestStep, (s.World(bomb) - last).Length());
            last = s.World(bomb);
            return s.World(bomb) == Hook();
        },
        1.f));
    EXPECT_NEAR(longestStep, 10.f / 60.f, 1e-3f);
    s.h().PointerUp(s.Screen(Hook() + Vec2{0.f, 1.2f}));
    s.h().Seconds(0.5f);
    EXPECT_FALSE(bomb.GetComponent<zb::Bomb>()->launched) << "a cancelled pull throws nothing";
    EXPECT_TRUE(gc.isBombOnTheHook);
    EXPECT_TRUE(gc.rightHang->enabled());
}

TEST(PlayerShot, AReleasedBombSpinsAtItsKindsSpeed) {
    struct Case {
        const char* kind;
        float spin;
    };
    for (const Case c :
         {Case{"Bomb", 500.f}, Case{"GhostBomb", 500.f}, Case{"GreenBomb", 500.f}, Case{"PurpleBomb", 250.f}}) {
        SCOPED_TRACE(c.kind);
        LevelScene s(OpenSky({c.kind}));
        ASSERT_TRUE(s.WaitForHook());
        engine::GameObject& bomb = s.HookedBomb();
        zb::Bomb& behaviour = *bomb.GetComponent<zb::Bomb>();
        s.Pull(Hook() + Vec2{-0.8f, -0.8f});
        EXPECT_FALSE(s.gc().isBombOnTheHook) << "the hook empties at the release";
        EXPECT_FALSE(s.gc().arrow->activeSelf());
        ASSERT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
        const float spin = bomb.GetComponent<engine::Rigidbody2D>()->angularVelocity();
        EXPECT_LE(spin, c.spin);
        EXPECT_GT(spin, c.spin * 0.9f);
        EXPECT_FALSE(s.gc().rightHang->enabled() || s.gc().leftHang->enabled()) << "the bands hide after the release";
    }
}

TEST(PlayerShot, AFullPullCrossesThePlayAreaAShortOneDropsByTheLauncher) {
    const Flight full = ProbeFlight(FullPull());
    const Flight shortPull = ProbeFlight(Hook() + Vec2{0.f, -0.3f});
    const auto floorCrossing = [](const Flight& f) -> std::optional<float> {
        for (const Vec2 p : f.path) {
            if (p.y < layout::kFloorY) return p.x;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(floorCrossing(full));
    EXPECT_GT(*floorCrossing(full), 3.f) << "reaches the far side of the play area";
    ASSERT_TRUE(floorCrossing(shortPull));
    EXPECT_LT(std::fabs(*floorCrossing(shortPull) - Hook().x), 2.f) << "drops near the launcher";
    EXPECT_LT(full.secondsToExplosion, 4.f) << "a spinning bomb that hits nothing still explodes soon";
}

// The ground a throw meets: a block whose top edge lies just under the
// throw's path, on its way down over the right half of the view.
struct Target {
    Vec2 entry;  // where the path comes down to the block's top edge
    TestLevel level;
};

// A point of the path on its way down, 1.5 units below its top.
Vec2 Descending(const Flight& flight) {
    size_t apex = 0;
    for (size_t i = 0; i < flight.path.size(); ++i) {
        if (flight.path[i].y > flight.path[apex].y) apex = i;
    }
    for (size_t i = apex; i < flight.path.size(); ++i) {
        if (flight.path[i].y < flight.path[apex].y - 1.5f) return flight.path[i];
    }
    return flight.path.back();
}

Target BlockAcross(const Flight& flight, int width, int height) {
    const Vec2 entry = Descending(flight);
    Target t;
    t.entry = entry;
    const float w = static_cast<float>(width) / 50.f;
    const float h = static_cast<float>(height) / 50.f;
    t.level.ground = {width, height, [](int, int) { return true; }};
    t.level.position = {entry.x + w * 0.5f - 0.6f, entry.y - 0.1f - h * 0.5f};
    return t;
}

TEST(PlayerShot, OpaqueGroundStopsABombAndACarvedHoleLetsTheNextOneThrough) {
    const Flight free = ProbeFlight(FullPull());
    Target target = BlockAcross(free, 260, 160);
    target.level.bombs = {"Bomb", "Bomb", "Bomb"};
    LevelScene s(target.level);
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("BombExplodes");
    ASSERT_TRUE(s.WaitForHook());
    zb::GroundScript& ground = Ground(s);
    const int intact = OpaquePixels(ground);
    ASSERT_EQ(s.gc().score().numOriginalPixels(), intact);

    // First throw: halted where it meets the block's top edge.
    engine::Ref<engine::GameObject> first = s.gc().levelBombs[0];
    const Flight stopped = Throw(s, FullPull());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetComponent<zb::Bomb>()->bombOnGround);
    const Vec2 firstStop = stopped.path.back();
    EXPECT_LT((firstStop - target.entry).Length(), 0.8f) << "stopped at the block's edge";
    EXPECT_EQ(first->GetComponent<engine::Rigidbody2D>()->velocity(), Vec2(0.f, 0.f));

    // 1.2 s later its explosion is placed; 0.1 s after that the hole is carved.
    std::vector<int> counts;
    s.StepUntil([&] {
        counts.push_back(OpaquePixels(ground));
        return s.gc().isBombOnTheHook;
    });
    EXPECT_EQ(watcher.Count("BombExplodes"), 1);
    int changes = 0;
    for (size_t i = 1; i < counts.size(); ++i) changes += counts[i] != counts[i - 1];
    EXPECT_EQ(changes, 1) << "one explosion, one hole, however long it lingers over the ground";
    const int left = counts.back();
    EXPECT_LT(left, intact);
    const int expected =
        100 - static_cast<int>(std::ceil(static_cast<float>(left) * 100.f / static_cast<float>(intact)));
    EXPECT_EQ(s.gc().score().targetSliderValue(), expected);
    EXPECT_GT(expected, 2);
    EXPECT_EQ(s.gc().actualPercentageText->text(), std::to_string(expected) + "%");
    EXPECT_FALSE(first) << "the spent bomb is gone";
    EXPECT_EQ(s.gc().levelBombs.size(), 2u) << "and the next one is on the hook";

    // Second throw along the same path: the carved pixels no longer stop it;
    // it is halted deeper, where intact ground begins again.
    const Flight second = Throw(s, FullPull());
    const Vec2 secondStop = second.path.back();
    EXPECT_LT(secondStop.y, firstStop.y - 0.3f)
        << "first stop " << firstStop.x << "," << firstStop.y << " second " << secondStop.x << "," << secondStop.y;
    EXPECT_TRUE(s.gc().levelBombs[0]->GetComponent<zb::Bomb>()->bombOnGround);
}

TEST(PlayerShot, APlayerWinsASmallLevelAndFindsTheRecordInTheSaveFile) {
    const Flight free = ProbeFlight(FullPull());
    // A lump of ground on the throw's way down, smaller than one blast.
    TestLevel level;
    level.ground = {16, 16, [](int, int) { return true; }};
    level.position = Descending(free);
    LevelScene s(level);
    zb::GameController& gc = s.gc();
    Throw(s, FullPull());
    ASSERT_TRUE(s.StepUntil([&] { return gc.levelSuccessPanel->activeSelf(); }, 10.f));
    EXPECT_EQ(gc.score().targetSliderValue(), 100);
    EXPECT_EQ(gc.score().levelScore(), 110000) << "two bombs were not needed";
    EXPECT_EQ(s.analytics->Count("Z Level Success 1 - 5"), 1);

    // The player waits for the buttons and replays.
    ASSERT_TRUE(s.StepUntil([&] { return gc.restartLevelButton->activeSelf(); }, 5.f));
    const zb::SaveResult<zb::DatosAGuardar> saved =
        zb::LoadSaveFile(s.rt().app().persistentDataPath() / zb::EstadoJuego::kSaveFileName);
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_EQ(saved.value().levels.size(), 1u);
    const zb::Level& record = saved.value().levels[0];
    EXPECT_EQ(record.numWorld, 1);
    EXPECT_EQ(record.numLevel, 5);
    EXPECT_EQ(record.numStars, 3);
    EXPECT_EQ(record.highScore, 110000);
    EXPECT_EQ(saved.value().totalScore, 110000);

    const int loads = s.rt().scenes().loadCount();
    s.h().Tap(engine::ui::RectTransform::Of(*gc.restartLevelButton)->placement().screenBounds.Center());
    s.h().Frames(1);
    EXPECT_EQ(s.rt().scenes().loadCount(), loads + 1);
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
}

}  // namespace
}  // namespace zbtest
