// The floating extra bomb of a level: when it shows up and which pictures,
// the blasts that knock it loose or fade it, and its capture.

#include <gtest/gtest.h>

#include <string>

#include "bombs/BombNotifications.h"
#include "bombs/ExtraBomb.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/NotificationCenter.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

// Start position of the extra bomb in these levels; the reach test compares against it to prove
// the bomb fell below and moved right of where it hung.
constexpr engine::Vec2 kFloating{0.f, 1.5f};

// `activation` counts hooked bombs from zero: -1 shows the bomb on the first frame, 0 with the
// first hooked bomb, 2 with the third. `kind` also names the child picture to show.
TestLevel WithExtraBomb(int activation, const std::string& kind = "GreenBomb", int gifts = 1) {
    TestLevel level;
    level.extraBomb = {{"position", {kFloating.x, kFloating.y}},
                       {"prefabBomb", kind},
                       {"activationMoment", activation},
                       {"numGiftBombs", gifts}};
    return level;
}

// Runs one frame on construction, so the scene has started before a test looks anything up. The
// extra bomb is searched for on each call, and the search has to include inactive objects because
// a faded bomb is still inspected.
struct Floating {
    explicit Floating(TestLevel level) : s(std::move(level)) { s.h().Frames(1); }
    zb::ExtraBomb& extra() { return *s.rt().FindObjectOfType<zb::ExtraBomb>(true); }
    bool Shown(const std::string& child) {
        for (engine::GameObject* c : extra().gameObject().children()) {
            if (c->name() == child) return c->activeSelf();
        }
        // A misspelled or missing child fails the test; a bare false would pass for a hidden
        // picture.
        ADD_FAILURE() << "no child " << child;
        return false;
    }
    // A bomb called `name` explodes `distance` units left of the extra bomb.
    void Blast(const std::string& name, float distance) {
        // No collider or real explosion is involved: the notification carries the transform, and
        // the name decides whether the blast counts as a mini one. Placing it on the left makes a
        // hit push towards +x.
        engine::GameObject& bomb = s.h().Create(name);
        bomb.transform().SetPosition(extra().transform().position() - engine::Vec3{distance, 0.f, 0.f});
        zb::NotificationCenter::DefaultCenter().PostNotification(s.gc(), zb::notify::kBombExplodes, &bomb.transform());
    }
    float Alpha() { return extra().mySpritesRenderers.front()->color().a; }
    // Steps until the extra bomb is shown (grown) again after a fade step.
    bool Settle() {
        // The active check comes first, so no alpha is compared while the bomb is hidden. Each
        // evaluation that gets past it also steps two frames inside Fading().
        return s.StepUntil([&] { return extra().isActiveAndEnabled() && !Fading(); }, 4.f);
    }
    // Advances the scene by two frames to compare alphas, so it is not a passive query.
    bool Fading() {
        const float a = Alpha();
        s.h().Frames(2);
        return Alpha() != a;
    }
    LevelScene s;
};

TEST(ExtraBomb, ShowsUpOnItsFirstFrameAtTheFirstOrAtTheThirdHookedBomb) {
    {
        Floating f(WithExtraBomb(-1));
        f.s.h().Frames(30);
        EXPECT_TRUE(f.Shown("GreenBomb"));
        EXPECT_EQ(f.extra().bombLife, 0) << "grown in 25 or 26 frames";
        EXPECT_FALSE(f.s.gc().isBombOnTheHook);
    }
    {
        Floating f(WithExtraBomb(0));
        // Twice as long as the first case needed, so waiting alone does not bring the bomb out.
        f.s.h().Frames(60);
        EXPECT_FALSE(f.Shown("GreenBomb"));
        ASSERT_TRUE(f.s.WaitForHook());
        f.s.h().Frames(1);
        EXPECT_TRUE(f.Shown("GreenBomb"));
        EXPECT_EQ(f.extra().numBombsOnTheHook, 0);
    }
    {
        Floating f(WithExtraBomb(2));
        ASSERT_TRUE(f.s.WaitForHook());
        // Calling the controller directly counts another hooked bomb without playing out a throw.
        f.s.gc().IsBombOnTheHook(true);  // the second bomb hooked
        EXPECT_FALSE(f.Shown("GreenBomb"));
        f.s.gc().IsBombOnTheHook(true);  // the third
        EXPECT_TRUE(f.Shown("GreenBomb"));
        // One frame more than the longest growth time, so the scale should be close to 1. If the
        // picture is hidden, the 0 fails the check.
        f.s.h().Frames(27);
        EXPECT_NEAR(f.Shown("GreenBomb") ? f.extra().gameObject().GetChild(2)->transform().localScale().x : 0.f, 1.f,
                    0.05f);
    }
}

TEST(ExtraBomb, ShowsThePictureOfItsKindAndEveryOtherChild) {
    struct Case {
        const char* prefab;
        const char* child;
        bool shown;
    };
    // Bomb pictures match on the whole name: "PurpleBomb" contains "Bomb" yet does not show that
    // child. "Glow" is no bomb picture and shows with either kind tried.
    const Case cases[] = {
        {"Bomb", "Bomb", true},        {"Bomb", "GreenBomb", false},
        {"Bomb", "Glow", true},        {"PurpleBomb", "PurpleBomb", true},
        {"PurpleBomb", "Bomb", false}, {"PurpleBomb", "GhostBomb", false},
        {"PurpleBomb", "Glow", true},  {"GhostBomb", "GhostBomb", true},
        {"MegaBomb", "Bomb", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zb::ExtraBomb::ShowsKind(c.child, c.prefab), c.shown) << c.prefab << " / " << c.child;
    }
    Floating f(WithExtraBomb(-1, "Bomb"));
    f.s.h().Frames(30);
    EXPECT_TRUE(f.Shown("Bomb"));
    EXPECT_TRUE(f.Shown("Glow"));
    for (const char* other : {"GhostBomb", "GreenBomb", "PurpleBomb"}) EXPECT_FALSE(f.Shown(other)) << other;
}

TEST(ExtraBomb, BlastsWithinReachKnockItLooseAndMiniBombsReachLess) {
    struct Case {
        const char* blast;
        float distance;
        bool hit;
    };
    // The distances bracket both reaches: a full blast hits at 1.3 but not at 1.5, a mini one at
    // 1.1 but not at 1.3.
    const Case cases[] = {
        {"Bomb", 1.3f, true},           {"MiniGreenBomb", 1.3f, false}, {"Bomb", 1.1f, true},
        {"MiniPurpleBomb", 1.1f, true}, {"Bomb", 1.5f, false},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, since a hit or a fade changes the bomb for good.
        Floating f(WithExtraBomb(-1));
        f.s.h().Frames(30);
        f.Blast(c.blast, c.distance);
        EXPECT_EQ(f.extra().falling, c.hit) << c.blast << " at " << c.distance;
        // The controller's flag is already set by the hit, well before the bomb drops out and its
        // gifts are handed over.
        EXPECT_EQ(f.s.gc().extraBombCaptured, c.hit);
        EXPECT_EQ(f.extra().myRigidbody->bodyType(), c.hit ? engine::BodyType::Dynamic : engine::BodyType::Kinematic);
        f.s.h().Frames(20);
        if (c.hit) {
            EXPECT_LT(f.extra().transform().position().y, kFloating.y) << "it falls";
            EXPECT_GT(f.extra().transform().position().x, kFloating.x) << "pushed away from the blast";
        }
        const bool mini = std::string(c.blast).find("Mini") != std::string::npos;
        if (!c.hit) {
            EXPECT_EQ(f.Alpha() < 1.f, !mini) << "a missing mini bomb does not fade it";
        }
    }
}

TEST(ExtraBomb, ThreeMissesFadeItAwayAndAHitStopsAFade) {
    Floating f(WithExtraBomb(-1));
    f.s.h().Frames(30);
    // Each miss takes about a third of the alpha: 1 to 0.66 to 0.33, and the third miss
    // deactivates the object. The tolerance is one step of an 8-bit channel.
    const float steps[] = {0.66f, 0.33f};
    for (float expected : steps) {
        f.Blast("Bomb", 3.f);
        // The next blast waits until this fade has finished, so each expected alpha is a resting
        // value.
        ASSERT_TRUE(f.Settle());
        EXPECT_NEAR(f.Alpha(), expected, 1.f / 255.f);
    }
    f.Blast("Bomb", 3.f);
    ASSERT_TRUE(f.s.StepUntil([&] { return !f.extra().gameObject().activeSelf(); }, 3.f));
    // At 0.5 this would be a hit if the bomb were still there.
    f.Blast("Bomb", 0.5f);
    EXPECT_FALSE(f.extra().falling) << "gone: the fourth blast finds nothing";
    EXPECT_FALSE(f.s.gc().extraBombCaptured);

    Floating g(WithExtraBomb(-1));
    g.s.h().Frames(30);
    g.Blast("Bomb", 3.f);
    // Twenty frames leave the fade partly done when the hit arrives. Checking that alpha is below
    // 1 matters: without a fade under way, the later equality would prove nothing.
    g.s.h().Frames(20);
    g.Blast("Bomb", 0.5f);
    const float stopped = g.Alpha();
    EXPECT_LT(stopped, 1.f);
    g.s.h().Frames(30);
    EXPECT_FLOAT_EQ(g.Alpha(), stopped);
}

TEST(ExtraBomb, TheCaptureGivesItsBombsOnceWhenItFallsOutOfThePlayArea) {
    Floating f(WithExtraBomb(-1, "PurpleBomb", 2));
    // With a bomb already hooked, the list holds its three starting bombs, and the gifts can be
    // checked at the places right behind the front one.
    ASSERT_TRUE(f.s.WaitForHook());
    zb::GameController& gc = f.s.gc();
    ASSERT_EQ(gc.levelBombs.size(), 3u);
    f.Blast("Bomb", 1.f);
    // The blast only starts the fall; the capture follows once the bomb is below kCaptureHeight,
    // and two gifts turn 3 bombs into 5.
    ASSERT_TRUE(f.s.StepUntil([&] { return f.extra().captured; }, 4.f));
    EXPECT_LT(f.extra().transform().position().y, zb::ExtraBomb::kCaptureHeight);
    EXPECT_EQ(gc.levelBombs.size(), 5u);
    EXPECT_NE(gc.levelBombs[1]->name().find("Purple"), std::string::npos);
    EXPECT_NE(gc.levelBombs[2]->name().find("Purple"), std::string::npos);
    EXPECT_FALSE(f.extra().gameObject().activeSelf());
    // Waits for the list to drop from 5 to 4 with a bomb on the hook. Two more seconds at 4 show
    // that the captured bomb adds no second pair.
    ASSERT_TRUE(f.s.StepUntil([&] { return gc.levelBombs.size() == 4u && gc.isBombOnTheHook; }, 6.f));
    f.s.h().Seconds(2.f);
    EXPECT_EQ(gc.levelBombs.size(), 4u) << "given once";
}

}  // namespace
}  // namespace zbtest
