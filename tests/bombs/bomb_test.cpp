// The bomb in the level scene, driven through the pointer like a player:
// the pull and its limits, the cancelled pull, the release and its spin,
// the ground's stop test, the explosion and the hand-back to the queue.

#include "bombs/Bomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bombs/ContactRing.h"
#include "bombs/GroundScript.h"
#include "bombs/PoolMember.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/SoundManager.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"

namespace zbtest {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;
// The hook stands at (-5.5, -0.5) and the pull reaches 1.7 below it; the
// pull circle is 0.1 smaller.
constexpr float kMaxDrag = 1.6f;

engine::Rigidbody2D& Body(GameObject& bomb) { return *bomb.GetComponent<engine::Rigidbody2D>(); }

int VoicesOf(const std::string& clip, double since) {
    const zb::SoundManager* sound = zb::SoundManager::soundManager();
    if (!sound || !sound->sourceSfx) return 0;
    const auto voices = sound->sourceSfx->Voices();
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [&](const engine::AudioVoiceInfo& v) {
        return v.clipName == clip && v.startedAt >= since;
    }));
}

struct PullCase {
    Vec2 finger;  // relative to the hook
    Vec2 bomb;    // where the bomb goes, relative to the hook
};

TEST(BombPull, TheBombFollowsTheFingerWithinThePullCircle) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    GameObject& bomb = s.HookedBomb();
    const Vec2 hook = s.World(s.Hook());
    ASSERT_NEAR(s.HookedBombBehaviour().maxDragDistance, kMaxDrag, 1e-5f);

    s.h().PointerDown(s.Screen(s.World(bomb)));
    EXPECT_TRUE(s.HookedBombBehaviour().isPressed);
    EXPECT_TRUE(Body(bomb).isKinematic());
    EXPECT_TRUE(s.gc().arrow->activeSelf()) << "the aiming arrow shows while the bomb is held";

    const PullCase cases[] = {
        {{-0.5f, -0.6f}, {-0.5f, -0.6f}},              // inside the circle: on the finger
        {{-3.f, -4.f}, {-3.f * 0.32f, -4.f * 0.32f}},  // beyond it: on its edge, towards the finger
        {{0.f, -1.6f}, {0.f, -1.6f}},                  // on the edge
        {{4.f, 0.5f}, {kMaxDrag, 0.f}},                // a little above the hook: at its height, side-limited
        {{-4.f, 0.9f}, {-kMaxDrag, 0.f}},
        {{0.3f, 0.99f}, {0.3f, 0.f}},
    };
    for (const PullCase& c : cases) {
        s.h().PointerMove(s.Screen(hook + c.finger));
        const Vec2 at = s.World(bomb) - hook;
        EXPECT_NEAR(at.x, c.bomb.x, 2e-3f) << "finger " << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(at.y, c.bomb.y, 2e-3f) << "finger " << c.finger.x << "," << c.finger.y;
        EXPECT_FALSE(s.HookedBombBehaviour().launched);
    }
}

TEST(BombPull, AFingerRaisedTooFarLetsTheBombReturnToTheHookWithoutLaunching) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    GameObject& bomb = s.HookedBomb();
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    const Vec2 hook = s.World(s.Hook());

    s.Pull(hook + Vec2{-1.2f, -0.9f}, 8, false);
    s.h().PointerMove(s.Screen(hook + Vec2{0.f, 1.2f}));
    EXPECT_FALSE(behaviour.isPressed);
    EXPECT_TRUE(behaviour.comebackToHook);

    // Home at 10 units per second, in a straight line, ending exactly on the
    // hook; the first step is taken in the very tick that cancels.
    float last = (s.World(bomb) - hook).Length();
    ASSERT_NEAR(last, 1.5f - 10.f * static_cast<float>(kFrame), 2e-3f);
    int frames = 0;
    bool released = false;
    while (behaviour.comebackToHook && frames < 60) {
        if (!released) {
            s.h().PointerUp(s.Screen(hook + Vec2{0.f, 1.2f}));  // a release on the way does not throw
            released = true;
        } else {
            s.h().Frames(1);
        }
        ++frames;
        const float now = (s.World(bomb) - hook).Length();
        EXPECT_NEAR(last - now, std::min(last, 10.f * static_cast<float>(kFrame)), 1e-3f);
        last = now;
    }
    // 1.33 units left at 1/6 unit per frame, and one tick that finds it home.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 10);
    EXPECT_EQ(s.World(bomb), hook);
    EXPECT_FALSE(behaviour.launched);
    EXPECT_TRUE(s.gc().isBombOnTheHook);

    // Still the hooked, launchable bomb.
    s.Pull(hook + Vec2{-1.f, -1.f});
    ASSERT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
}

TEST(BombPull, TouchesWhileThePauseMenuIsOpenDoNothing) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    const Vec2 hook = s.World(s.Hook());
    s.rt().time().timeScale = 0.f;
    const double since = s.rt().time().unscaledTime;
    s.Pull(hook + Vec2{-1.f, -1.f});
    EXPECT_FALSE(behaviour.isPressed);
    EXPECT_FALSE(behaviour.isDragged);
    EXPECT_EQ(VoicesOf("rubber", since), 0);
    EXPECT_EQ(s.World(s.HookedBomb()), hook);
    s.rt().time().timeScale = 1.f;
}

TEST(BombPull, TheRubberSoundPlaysOncePerBomb) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    const Vec2 hook = s.World(s.Hook());
    double since = s.rt().time().unscaledTime;
    s.Pull(hook + Vec2{-1.f, -1.f}, 6, false);
    EXPECT_TRUE(behaviour.isDragged);
    EXPECT_EQ(VoicesOf("rubber", since), 1);
    s.h().PointerMove(s.Screen(hook + Vec2{0.f, 1.5f}));  // cancel; it goes home
    s.h().PointerUp(s.Screen(hook + Vec2{0.f, 1.5f}));
    s.h().Seconds(0.5f);
    since = s.rt().time().unscaledTime;
    s.Pull(hook + Vec2{-1.f, -1.f}, 6, false);
    EXPECT_EQ(VoicesOf("rubber", since), 0);
}

// ---------------------------------------------------------------- release

class BombRelease : public ::testing::TestWithParam<std::pair<const char*, float>> {};

TEST_P(BombRelease, TheSpringThrowsItAndItSpinsByKind) {
    TestLevel level;
    level.bombs = {GetParam().first, "Bomb"};
    LevelScene s(level);
    ASSERT_TRUE(s.WaitForHook());
    GameObject& bomb = s.HookedBomb();
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    const Vec2 hook = s.World(s.Hook());

    s.Pull(hook + Vec2{-1.f, -1.f}, 8, false);
    const double since = s.rt().time().unscaledTime;
    s.h().PointerUp(s.Screen(hook + Vec2{-1.f, -1.f}));
    EXPECT_FALSE(s.gc().isBombOnTheHook) << "the hook is empty from the release on";
    EXPECT_FALSE(s.gc().arrow->activeSelf());
    EXPECT_FALSE(Body(bomb).isKinematic());
    EXPECT_FLOAT_EQ(bomb.GetComponent<engine::CircleCollider>()->radius(), 0.8f);
    EXPECT_EQ(VoicesOf("woosh", since), 1);
    EXPECT_EQ(VoicesOf("woohoo", since), 1);
    EXPECT_FALSE(behaviour.launched);

    const double released = s.rt().time().time;
    ASSERT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
    EXPECT_NEAR(s.rt().time().time - released, 0.15, 1.5 * kFrame);
    EXPECT_NEAR(Body(bomb).angularVelocity(), GetParam().second, 0.01f);
    EXPECT_TRUE(bomb.GetComponent<engine::TrailRenderer>()->emitting());
    EXPECT_FALSE(s.gc().rightHang->enabled()) << "the bands hide once the bomb is away";
    EXPECT_FALSE(s.gc().leftHang->enabled());
    // Thrown up and away from the pull, towards the ground on the right.
    EXPECT_GT(Body(bomb).velocity().x, 4.f);
    EXPECT_GT(Body(bomb).velocity().y, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BombRelease,
                         ::testing::Values(std::pair{"Bomb", 500.f}, std::pair{"GhostBomb", 500.f},
                                           std::pair{"GreenBomb", 500.f}, std::pair{"PurpleBomb", 250.f}));

TEST(BombRelease, ItExplodesOnceItsSignedSpinIsBelowTwenty) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    GameObject& bomb = s.HookedBomb();
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    s.Pull(s.World(s.Hook()) + Vec2{-0.3f, -0.2f});
    ASSERT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
    for (int frame = 0; frame < 30; ++frame) {
        Body(bomb).SetAngularVelocity(25.f);  // slowed, yet still at 20 or more after a step's drag
        s.h().Frames(1);
    }
    EXPECT_FALSE(behaviour.exploding);
    Body(bomb).SetAngularVelocity(-300.f);  // knocked into a fast spin the other way
    s.h().Frames(1);
    EXPECT_TRUE(behaviour.exploding);
}

// A short pull drops the bomb near the launcher; this test level has no
// ground below it, so it falls out of the view, still spinning fast, and is
// given up there without a blast (the next bomb need not wait for it).
TEST(BombRelease, AShortPullDropsItNearTheLauncherAndOutOfViewItIsSpentWithoutABlast) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    const engine::Ref<GameObject> bomb(&s.HookedBomb());
    const engine::Ref<zb::Bomb> behaviour(&s.HookedBombBehaviour());
    const Vec2 hook = s.World(s.Hook());
    s.Pull(hook + Vec2{-0.3f, -0.2f});
    ASSERT_TRUE(s.StepUntil([&] { return bomb && s.World(*bomb.Get()).y < -2.8f; }, 3.f)) << "it falls below the floor";
    EXPECT_LT(s.World(*bomb.Get()).x, hook.x + 2.5f) << "near the launcher";
    EXPECT_FALSE(behaviour.Get()->exploding) << "still spinning fast";
    bool exploded = false;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            if (const zb::Bomb* b = behaviour.Get()) exploded = exploded || b->exploding;
            return !bomb;
        },
        4.f))
        << "given up once out of view";
    EXPECT_FALSE(exploded);
}

TEST(BombRelease, AFullPullThrowsItAcrossThePlayArea) {
    TestLevel level;
    level.ground.opaque = [](int x, int y) { return x < 4 && y < 4; };  // a speck far away from the path
    level.position = {8.f, -4.f};
    LevelScene s(level);
    ASSERT_TRUE(s.WaitForHook());
    GameObject& bomb = s.HookedBomb();
    const Vec2 hook = s.World(s.Hook());
    s.Pull(hook + Vec2{-1.6f * 0.77f, -1.6f * 0.64f});
    ASSERT_TRUE(s.StepUntil([&] { return s.World(bomb).y < -2.8f; }, 4.f));
    EXPECT_GT(s.World(bomb).x, 6.f) << "it comes down at the far side of the view";
}

TEST(BombRelease, AHitPlaysTheHitSound) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    const Vec2 hook = s.World(s.Hook());
    GameObject& wall = s.h().Create("Wall");
    wall.transform().SetPosition(hook + Vec2{2.5f, 0.f});
    wall.AddComponent<engine::BoxCollider>().SetSize({0.3f, 6.f});
    const double since = s.rt().time().unscaledTime;
    s.Pull(hook + Vec2{-1.f, -0.6f});
    ASSERT_TRUE(s.StepUntil([&] { return VoicesOf("hit", since) > 0; }, 1.f));
}

// ---------------------------------------------------------------- the ground stops it, it explodes

TEST(BombOnGround, OpaqueGroundStopsItAndItsHoleLetsTheNextOneThrough) {
    TestLevel level;
    level.bombs = {"Bomb", "Bomb", "Bomb"};
    // Deep enough that the second bomb, through the first one's hole, meets
    // ground again.
    level.ground.width = 320;
    level.ground.height = 140;
    level.position = {3.5f, -1.4f};
    LevelScene s(level);
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("BombExplodes");
    s.h().Frames(1);  // the level is placed on the controller's first frame
    zb::GroundScript* ground = s.rt().FindObjectOfType<zb::GroundScript>();
    ASSERT_NE(ground, nullptr);
    const Vec2 pull{-1.f, -0.5f};

    struct Shot {
        Vec2 stoppedAt;
        double stoppedTime = 0.0;
        double explosionTime = -1.0;
        double removedTime = -1.0;
    };
    const auto shoot = [&](Shot& shot) {
        EXPECT_TRUE(s.WaitForHook());
        engine::Ref<GameObject> bomb(&s.HookedBomb());
        zb::Bomb& behaviour = s.HookedBombBehaviour();
        s.Pull(s.World(s.Hook()) + pull);
        ASSERT_TRUE(s.StepUntil([&] { return behaviour.bombOnGround; }, 3.f));
        shot.stoppedAt = s.World(*bomb);
        shot.stoppedTime = s.rt().time().time;
        // Halted where its ring touches opaque pixels of the working image.
        const engine::Bounds2D box{shot.stoppedAt, {0.f, 0.f}};
        const zb::PixelPoint centre = ground->World2Pixel(box.center);
        const int ring = zb::RoundPixel(bomb->GetComponent<engine::CircleCollider>()->worldRadius() * 50.f);
        EXPECT_TRUE(zb::FirstOpaqueOnRing(*ground->cloneTexture, centre, ring).has_value());
        EXPECT_EQ(Body(*bomb).velocity(), (Vec2{0.f, 0.f}));

        engine::GameObject* pool = s.rt().FindWithTag("ExplosionsContainer");
        ASSERT_TRUE(s.StepUntil(
            [&] {
                for (GameObject* e : pool->children()) {
                    if (e->activeSelf() && shot.explosionTime < 0) {
                        shot.explosionTime = s.rt().time().time;
                        EXPECT_LT(Vec2::Distance(s.World(*e), shot.stoppedAt), 1e-3f)
                            << "placed where the bomb stopped";
                        EXPECT_TRUE(e->GetComponent<engine::CircleCollider>()->enabled());
                    }
                }
                if (!bomb && shot.removedTime < 0) shot.removedTime = s.rt().time().time;
                return shot.removedTime >= 0;
            },
            3.f));
    };

    Shot first;
    shoot(first);
    EXPECT_NEAR(first.explosionTime - first.stoppedTime, 1.2, 2.5 * kFrame);
    EXPECT_NEAR(first.removedTime - first.stoppedTime, 1.7, 2.5 * kFrame);
    EXPECT_EQ(watcher.Count("BombExplodes"), 1);
    EXPECT_GT(s.gc().score().targetSliderValue(), 0) << "the hole is reported as a destroyed share";
    ASSERT_EQ(s.gc().levelBombs.size(), 2u);

    // The next bomb is hooked and flies the same way: the carved, now
    // transparent ground does not stop it; it stops further on.
    Shot second;
    shoot(second);
    EXPECT_GT(Vec2::Distance(second.stoppedAt, first.stoppedAt), 0.3f);
    EXPECT_GT(second.stoppedAt.x, first.stoppedAt.x);
    EXPECT_EQ(watcher.Count("BombExplodes"), 2);
    EXPECT_TRUE(s.WaitForHook()) << "the last bomb is hooked";
}

TEST(BombOnGround, WithEveryExplosionShowingTheOnePlacedLongestAgoIsTakenBack) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::Bomb& behaviour = s.HookedBombBehaviour();
    GameObject* pool = s.rt().FindWithTag("ExplosionsContainer");
    ASSERT_NE(pool, nullptr);
    ASSERT_GE(pool->childCount(), 2u);
    // Every member showing, placed in order; the first one longest ago.
    for (GameObject* member : pool->children()) {
        zb::PoolMember::MarkPlaced(*member);
        member->SetActive(true);
    }
    behaviour.SpawnExplosion();
    EXPECT_EQ(behaviour.lastSpawnedExplosion.Get(), pool->GetChild(0)->GetComponent<engine::CircleCollider>());
    behaviour.SpawnExplosion();
    EXPECT_EQ(behaviour.lastSpawnedExplosion.Get(), pool->GetChild(1)->GetComponent<engine::CircleCollider>());
}

}  // namespace
}  // namespace zbtest
