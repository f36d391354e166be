// The camera shake of the level scene and the ball on a link line.

#include <gtest/gtest.h>

#include "bombs/CameraShake.h"
#include "bombs/LineRendererAnim.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "scenes/templates/MiniBombTemplates.h"
#include "support/NotificationCenter.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

using engine::ui::CanvasPlacement;
// Serves as a timing tolerance: the tests look at the state only between frames, so a change can
// be seen up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

// Starts a shake through the notification alone, without setting off a bomb; the game controller
// serves as sender and lends its transform.
void PostExplosion(LevelScene& s) {
    zb::GameController& sender = s.gc();
    zb::NotificationCenter::DefaultCenter().PostNotification(sender, "BombExplodes", &sender.transform());
}

TEST(CameraShake, ExplosionsShakeTheCameraOnceUntilHalfASecondAfterTheLast) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    engine::Camera& camera = *engine::Camera::Main();
    zb::CameraShake& shake = *camera.gameObject().GetComponent<zb::CameraShake>();
    ASSERT_TRUE(shake.gameCanvas);
    // Taken before the first explosion, as the reference for both the size of the shake and the
    // return to rest.
    const engine::Vec3 rest = camera.transform().localPosition();
    EXPECT_EQ(shake.gameCanvas->placement(), CanvasPlacement::CameraSpace);

    PostExplosion(s);
    // No frame has run since the post, so the shake and the canvas switch must happen inside the
    // notification call itself.
    EXPECT_TRUE(shake.shakeEnabled);
    EXPECT_EQ(shake.gameCanvas->placement(), CanvasPlacement::WorldSpace);
    bool moved = false;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        s.h().Frames(1);
        // One displaced frame is enough for this flag, while the distance limit below has to hold
        // on every frame.
        moved = moved || camera.transform().localPosition() != rest;
        EXPECT_LE((camera.transform().localPosition() - rest).Length(), shake.shakeAmount + 1e-5f);
    }
    EXPECT_TRUE(moved);
    ASSERT_TRUE(shake.shakeEnabled);
    // The second explosion comes 0.3 s into the first shake. A restart ends 0.5 s from here;
    // adding the times would give 0.2 + 0.5 = 0.7 s, and ignoring the second would give 0.2 s.
    PostExplosion(s);
    const double secondAt = s.rt().time().time;
    ASSERT_TRUE(s.StepUntil([&] { return !shake.shakeEnabled; }, 2.f));
    EXPECT_NEAR(s.rt().time().time - secondAt, 0.5, kFrame + 1e-6) << "restarted at full length, not added";
    EXPECT_EQ(camera.transform().localPosition(), rest);
    EXPECT_EQ(shake.gameCanvas->placement(), CanvasPlacement::CameraSpace);
}

TEST(CameraShake, AShakeWhilePausedKeepsJitteringWithoutRunningDown) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    engine::Camera& camera = *engine::Camera::Main();
    zb::CameraShake& shake = *camera.gameObject().GetComponent<zb::CameraShake>();
    PostExplosion(s);
    s.h().Frames(6);
    s.rt().time().timeScale = 0.f;
    // Read after six frames of shaking, so the pause begins with the duration partly used up.
    const float left = shake.actualShakeDuration;
    engine::Vec3 last = camera.transform().localPosition();
    int jitters = 0;
    for (int i = 0; i < 60; ++i) {
        s.h().Frames(1);
        // Compares with the previous frame rather than the rest position, so a camera frozen off
        // centre would not count as jittering.
        jitters += camera.transform().localPosition() != last;
        last = camera.transform().localPosition();
    }
    EXPECT_EQ(shake.actualShakeDuration, left);
    EXPECT_TRUE(shake.shakeEnabled);
    EXPECT_GT(jitters, 50);
    // With time running again the remaining shake must end by itself, well within the one second
    // allowed.
    s.rt().time().timeScale = 1.f;
    EXPECT_TRUE(s.StepUntil([&] { return !shake.shakeEnabled; }, 1.f));
}

// ---------------------------------------------------------------- the link's ball

struct Link {
    explicit Link(engine::testing::Harness& h, engine::Vec3 from, engine::Vec3 to) {
        engine::GameObject& line = h.rt().Instantiate(zb::MakeMiniBombLinkTemplate(), {.position = from});
        // The points are set before any frame runs, so the animation's first frame already finds
        // the line's real ends.
        line.GetComponent<engine::LineRenderer>()->SetPositions({from, to});
        anim = line.GetComponent<zb::LineRendererAnim>();
    }
    // Dereferences the ball, so the tests run a frame and check myLineBall before calling this.
    engine::Vec3 Ball() const { return anim->myLineBall->transform().position(); }
    zb::LineRendererAnim* anim = nullptr;
};

TEST(LineRendererAnim, TheBallTakesTwoSecondsEachWayOnATwoUnitLine) {
    engine::testing::Harness h;
    Link link(h, {0.f, 0.f, 0.f}, {2.f, 0.f, 0.f});
    h.Frames(1);
    ASSERT_TRUE(link.anim->myLineBall);
    // The ball leaves the first point on the line's first frame, one step a
    // frame; on the target it turns round and takes its first step back in
    // the same frame.
    int frames = 0;
    // The cap of 400 ends the loop if the ball never turns round, so a failure shows as a wrong
    // count and not as a hang.
    while (link.anim->goToEnd && frames < 400) {
        h.Frames(1);
        ++frames;
        EXPECT_EQ(link.Ball().y, 0.f);
    }
    // The frame before the loop takes the ball to 1/60 and 119 more bring it to 2. The 120th turns
    // it round and steps back to 2 - 1/60, and the way back counts the same.
    EXPECT_EQ(frames, 120);
    EXPECT_NEAR(link.Ball().x, 2.f - 1.f / 60.f, 1e-5f);
    frames = 0;
    while (!link.anim->goToEnd && frames < 400) {
        h.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_NEAR(link.Ball().x, 1.f / 60.f, 1e-5f);
    h.Frames(30);
    EXPECT_NEAR(link.Ball().x, 31.f / 60.f, 1e-4f) << "and on again";
}

TEST(LineRendererAnim, ALineWhosePointsCoincideKeepsItsBallOnThePoint) {
    engine::testing::Harness h;
    Link link(h, {1.f, 1.f, 0.f}, {1.f, 1.f, 0.f});
    h.Frames(10);  // returns: the shuttle does not turn round within a frame
    ASSERT_TRUE(link.anim->myLineBall);
    // Coinciding points give a direction of zero length; a division by that length would yield
    // NaN, which fails this comparison.
    EXPECT_EQ(link.Ball(), (engine::Vec3{1.f, 1.f, 0.f}));
    EXPECT_TRUE(link.anim->goToEnd);
}

}  // namespace
}  // namespace zbtest
