// The powers of the special bombs in flight, played through the pointer on
// the play area: steering a ghost bomb, splitting a green bomb and counting
// its minis down, dropping a purple bomb's minis and re-arming it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bombs/DropPower.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/MiniPurpleBomb.h"
#include "bombs/SplitPower.h"
#include "bombs/SteerPower.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/LevelSceneLayout.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"

namespace zbtest {
namespace {

namespace layout = zb::level_layout;
using engine::Vec2;

// A small ground in the top-right corner, out of every throw's way.
TestLevel OpenSky(std::vector<std::string> bombs) {
    TestLevel level;
    level.ground = {20, 20, [](int, int) { return true; }};
    level.position = {8.5f, 4.6f};
    level.bombs = std::move(bombs);
    return level;
}

// A throw up and to the right across the open sky.
Vec2 MediumPull() { return layout::kHook + Vec2{-1.f, -0.6f}; }

// Where the tests touch the play area: open sky in the middle of the view.
constexpr Vec2 kSky{0.f, 2.f};

zb::Bomb& LaunchHooked(LevelScene& s) {
    EXPECT_TRUE(s.WaitForHook());
    zb::Bomb& bomb = s.HookedBombBehaviour();
    s.Pull(MediumPull());
    EXPECT_TRUE(s.StepUntil([&] { return bomb.launched; }, 1.f));
    return bomb;
}

// Presses the play area and moves past the drag threshold: the drag has
// begun where the pointer now is, which is returned (in the world).
Vec2 BeginPlayAreaDrag(LevelScene& s) {
    const Vec2 press = s.Screen(kSky);
    s.h().PointerDown(press);
    s.h().PointerMove(press + Vec2{20.f, 0.f});
    return engine::Camera::Main()->ScreenToWorld(press + Vec2{20.f, 0.f});
}

// ---------------------------------------------------------------- ghost

TEST(GhostSteering, ADragPushesTowardTheFingerAndThickensTheDrag) {
    LevelScene s(OpenSky({"GhostBomb", "Bomb"}));
    zb::Bomb& ghost = LaunchHooked(s);
    auto& body = *ghost.GetComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body.drag(), zb::FactsOf(zb::BombKind::Ghost).linearDrag);
    const Vec2 start = BeginPlayAreaDrag(s);

    // The case of a ghost bomb flying at (3, 4) with drag 0, the finger 2 units right.
    body.SetVelocity({3.f, 4.f});
    body.SetDrag(0.f);
    s.h().PointerMove(s.Screen(start + Vec2{2.f, 0.f}));
    EXPECT_NEAR(s.gc().GetComponent<zb::SteerPower>()->ghostBombForce.x, 15.f, 1e-3f);
    EXPECT_NEAR(s.gc().GetComponent<zb::SteerPower>()->ghostBombForce.y, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(body.drag(), 0.01f);

    // Falling at 1.5 units a second, a push up and right keeps only its horizontal part.
    body.SetVelocity({3.f, -1.5f});
    body.SetDrag(0.f);
    s.h().PointerMove(s.Screen(start + Vec2{2.f, 2.f}));
    const float speed = std::sqrt(9.f + 2.25f);
    EXPECT_NEAR(s.gc().GetComponent<zb::SteerPower>()->ghostBombForce.x, (speed + 1.f) * 2.5f * std::sqrt(0.5f), 1e-3f);
    EXPECT_EQ(s.gc().GetComponent<zb::SteerPower>()->ghostBombForce.y, 0.f);

    // The push moves the bomb: another update with the finger far left turns it.
    body.SetVelocity({3.f, 0.f});
    body.SetDrag(0.f);
    s.h().PointerMove(s.Screen(start + Vec2{-4.f, 0.f}));
    s.h().Frames(3);
    EXPECT_LT(body.velocity().x, 3.f);
    s.h().PointerUp(s.Screen(start));
}

TEST(GhostSteering, NothingHappensWhileABombIsReadyOnTheHook) {
    LevelScene s(OpenSky({"GhostBomb", "Bomb"}));
    ASSERT_TRUE(s.WaitForHook());
    // The player grabs the hooked ghost bomb and lets the pull go upward:
    // it is the controller's bomb, back on the hook and ready.
    s.Pull(layout::kHook + Vec2{-0.5f, -0.5f}, 6, /*release=*/false);
    s.h().PointerMove(s.Screen(layout::kHook + Vec2{0.f, 1.5f}));
    s.h().PointerUp(s.Screen(layout::kHook + Vec2{0.f, 1.5f}));
    ASSERT_TRUE(s.StepUntil([&] { return s.World(s.HookedBomb()) == layout::kHook; }, 1.f));
    ASSERT_TRUE(s.gc().isBombOnTheHook);
    ASSERT_EQ(s.gc().actualBomb.Get(), &s.HookedBombBehaviour());

    auto& body = *s.HookedBomb().GetComponent<engine::Rigidbody2D>();
    const float dragBefore = body.drag();
    body.SetVelocity({3.f, 4.f});
    const Vec2 start = BeginPlayAreaDrag(s);
    s.h().PointerMove(s.Screen(start + Vec2{2.f, 0.f}));
    EXPECT_EQ(body.drag(), dragBefore);
    EXPECT_EQ(s.gc().GetComponent<zb::SteerPower>()->ghostBombForce, engine::Vec3{});
    EXPECT_FALSE(s.HookedBombBehaviour().launched);
}

// ---------------------------------------------------------------- green

std::vector<zb::MiniGreenBomb*> GreenMinis(LevelScene& s) { return s.rt().FindObjectsOfType<zb::MiniGreenBomb>(true); }

float DegreesBetween(Vec2 a, Vec2 b) {
    return std::atan2(a.x * b.y - a.y * b.x, Vec2::Dot(a, b)) * 180.f / 3.14159265f;
}

TEST(GreenPower, ATapSplitsTheBombOnceAndTheLastMiniToStopAdvancesTheQueue) {
    LevelScene s(OpenSky({"GreenBomb", "Bomb"}));
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("MiniGBFinished");
    watcher.Watch("IsBombOnTheHook");
    zb::Bomb& green = LaunchHooked(s);
    engine::Ref<engine::GameObject> greenObject(&green.gameObject());
    zb::GameController& gc = s.gc();

    // Frozen for the tap, so that no physics step runs between the split
    // and the look at the minis' velocities.
    s.rt().time().timeScale = 0.f;
    green.GetComponent<engine::Rigidbody2D>()->SetVelocity({4.f, -3.f});
    s.h().Tap(s.Screen(kSky));
    std::vector<zb::MiniGreenBomb*> minis = GreenMinis(s);
    ASSERT_EQ(minis.size(), 3u);
    EXPECT_EQ(gc.GetComponent<zb::SplitPower>()->miniGBInMovement, 3);
    EXPECT_FALSE(green.GetComponent<engine::Collider>()->enabled());
    std::vector<float> turns;
    for (zb::MiniGreenBomb* mini : minis) {
        const Vec2 v = mini->GetComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.Length(), 4.f, 1e-4f);
        turns.push_back(DegreesBetween({0.8f, -0.6f}, v));
    }
    std::sort(turns.begin(), turns.end());
    EXPECT_NEAR(turns[0], -25.f, 1e-3f);
    EXPECT_NEAR(turns[1], 0.f, 1e-3f);
    EXPECT_NEAR(turns[2], 25.f, 1e-3f);

    s.h().Tap(s.Screen(kSky));
    EXPECT_EQ(GreenMinis(s).size(), 3u) << "a second tap does nothing while the minis move";
    s.rt().time().timeScale = 1.f;

    // The green bomb fades out within about ten frames; it stays queued.
    s.h().Frames(12);
    ASSERT_TRUE(greenObject);
    EXPECT_FALSE(greenObject->activeSelf());
    EXPECT_EQ(gc.levelBombs.size(), 2u);

    // The minis head down out of the sky and are lost one after another. The
    // first to fade is caught by the ground's stop test meanwhile: it sticks
    // at full alpha again but is not counted twice.
    std::vector<int> counts{gc.GetComponent<zb::SplitPower>()->miniGBInMovement};
    bool caughtOne = false;
    const int hookedBefore = watcher.Count("IsBombOnTheHook");
    ASSERT_TRUE(s.StepUntil(
        [&] {
            if (gc.GetComponent<zb::SplitPower>()->miniGBInMovement != counts.back()) counts.push_back(gc.GetComponent<zb::SplitPower>()->miniGBInMovement);
            for (zb::MiniGreenBomb* mini : minis) {
                if (!caughtOne && mini->startedFadeOut) {
                    caughtOne = true;
                    mini->MiniGreenStopped();
                    EXPECT_FLOAT_EQ(mini->mySpritesRenderers.front()->color().a, 1.f);
                }
            }
            return gc.GetComponent<zb::SplitPower>()->miniGBInMovement == 0;
        },
        8.f));
    EXPECT_TRUE(caughtOne);
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(watcher.Count("MiniGBFinished"), 1);
    EXPECT_FALSE(greenObject) << "the green bomb is removed when its last mini stops";
    EXPECT_EQ(gc.levelBombs.size(), 1u);
    ASSERT_TRUE(s.WaitForHook());
    EXPECT_EQ(watcher.Count("IsBombOnTheHook"), hookedBefore + 1);
    s.h().Seconds(7.f);
    EXPECT_EQ(gc.GetComponent<zb::SplitPower>()->miniGBInMovement, 0) << "life times running out later report nothing more";
    EXPECT_EQ(gc.levelBombs.size(), 1u);
}

TEST(GreenPower, ALostMiniFadesOutInTwentyFrames) {
    LevelScene s(OpenSky({"GreenBomb", "Bomb"}));
    zb::Bomb& green = LaunchHooked(s);
    green.GetComponent<engine::Rigidbody2D>()->SetVelocity({1.f, -8.f});
    s.h().Tap(s.Screen(kSky));
    std::vector<zb::MiniGreenBomb*> minis = GreenMinis(s);
    ASSERT_EQ(minis.size(), 3u);
    zb::MiniGreenBomb& mini = *minis.front();
    ASSERT_TRUE(s.StepUntil([&] { return mini.startedFadeOut; }, 3.f));
    // The fade's first step runs when the mini is lost and its second at the
    // end of that frame; one step a frame follows.
    std::vector<float> alphas{mini.mySpritesRenderers.front()->color().a};
    while (mini.gameObject().activeSelf() && alphas.size() < 40) {
        s.h().Frames(1);
        alphas.push_back(mini.mySpritesRenderers.front()->color().a);
    }
    EXPECT_NEAR(alphas.front(), 0.9f, 1e-5f);
    for (size_t i = 1; i + 1 < alphas.size(); ++i) EXPECT_NEAR(alphas[i - 1] - alphas[i], 0.05f, 1e-5f) << i;
    EXPECT_FALSE(mini.gameObject().activeSelf());
    ASSERT_EQ(alphas.size(), 20u) << "gone after twenty frames";
    EXPECT_NEAR(alphas[18], 0.f, 1e-5f) << "twenty steps of 0.05";
}

// ---------------------------------------------------------------- purple

TEST(PurplePower, ThreeTapsDropThreeMinisAndHideTheMarksAndTheNextPurpleBombIsArmed) {
    LevelScene s(OpenSky({"PurpleBomb", "PurpleBomb"}));
    zb::Bomb& purple = LaunchHooked(s);
    engine::GameObject& marks = *purple.gameObject().GetChild(0)->GetChild(0);
    ASSERT_EQ(marks.childCount(), 3u);
    ASSERT_GT(purple.transform().localPosition().y, 80.f);
    for (int tap = 0; tap < 4; ++tap) {
        s.h().Tap(s.Screen(kSky));
        s.h().Frames(2);
    }
    EXPECT_EQ(s.rt().FindObjectsOfType<zb::MiniPurpleBomb>().size(), 3u);
    EXPECT_EQ(s.gc().GetComponent<zb::DropPower>()->miniPBLaunched, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(marks.GetChild(i)->activeSelf()) << i;

    // The next purple bomb reaches the hook armed.
    ASSERT_TRUE(s.StepUntil([&] { return s.gc().levelBombs.size() == 1 && s.gc().isBombOnTheHook; }, 8.f));
    EXPECT_EQ(s.gc().GetComponent<zb::DropPower>()->miniPBLaunched, 0);
    EXPECT_EQ(s.HookedBomb().GetChild(0)->GetComponent<engine::Animator>()->currentState(), "PurpleON");
}

TEST(PurplePower, NoDropAtOrBelowHeightEighty) {
    LevelScene s(OpenSky({"PurpleBomb", "Bomb"}));
    zb::Bomb& purple = LaunchHooked(s);
    s.rt().time().timeScale = 0.f;
    purple.transform().SetLocalPosition({purple.transform().localPosition().x, 80.f, 0.f});
    s.h().Tap(s.Screen(kSky));
    EXPECT_TRUE(s.rt().FindObjectsOfType<zb::MiniPurpleBomb>().empty());
    EXPECT_EQ(s.gc().GetComponent<zb::DropPower>()->miniPBLaunched, 0);
}

}  // namespace
}  // namespace zbtest
