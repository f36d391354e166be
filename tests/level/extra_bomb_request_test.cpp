// The extra-bomb button and the offer ask for a rewarded video; when no
// video ever answers (here: no rewarded-video owner at all), the request
// must leave the level playable and leavable as it was.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <string>

#include "bombs/Bomb.h"
#include "engine/ui/RectTransform.h"
#include "services/RewardedVideo.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"

namespace zbtest {
namespace {

engine::Vec2 CentreOf(LevelScene& s, const std::string& name) {
    engine::GameObject* object = s.rt().Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    return engine::ui::RectTransform::Of(*object)->placement().screenBounds.Center();
}

// Takes the rewarded video's owner away, so that a request is never answered.
void NoVideoAnswers(LevelScene& s) {
    if (zb::RewardedVideo* video = zb::RewardedVideo::rewardedVideoInstance()) s.rt().Destroy(video->gameObject());
    s.h().Frames(1);
}

// The pause menu opens by the pause button and by the back key, closes by
// the back key, and its restart button leaves the level scene.
void ExpectTheLevelCanBeLeft(LevelScene& s) {
    zb::GameController& gc = s.gc();
    s.h().Tap(CentreOf(s, "PauseButton"));
    s.h().Frames(1);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    const int loads = s.rt().scenes().loadCount();
    s.h().Tap(CentreOf(s, "Restart"));
    s.h().Frames(1);
    EXPECT_EQ(s.rt().scenes().loadCount(), loads + 1);
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
}

TEST(ExtraBombRequest, AnUnansweredRequestDuringPlayLeavesTheHookedBombPlayable) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    NoVideoAnswers(s);
    zb::GameController& gc = s.gc();
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("RewardRequest");
    engine::GameObject& hooked = s.HookedBomb();

    s.h().Tap(CentreOf(s, "ExtraBombButton"));
    s.h().Seconds(1.f);
    EXPECT_EQ(watcher.texts["RewardRequest"], std::vector<std::string>{"GetExtraBomb"});
    EXPECT_TRUE(gc.isBombOnTheHook);
    ASSERT_EQ(&s.HookedBomb(), &hooked);
    EXPECT_TRUE(s.HookedBombBehaviour().enabled());
    EXPECT_EQ(s.rt().time().timeScale, 1.f);

    // The same bomb is pulled and flies.
    s.Pull(s.World(s.Hook()) + engine::Vec2{-1.f, -1.f});
    s.h().Seconds(0.3f);
    EXPECT_TRUE(s.HookedBombBehaviour().launched);
    EXPECT_FALSE(gc.isBombOnTheHook);

    ExpectTheLevelCanBeLeft(s);
}

TEST(ExtraBombRequest, AnUnansweredOfferLeavesNoPanelAndThePauseMenuStillLeaves) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    NoVideoAnswers(s);
    zb::GameController& gc = s.gc();
    gc.SetNumOriginalPixels(100);
    gc.SetTargetSliderValue(40);  // 60 % destroyed
    s.h().Seconds(2.f);
    while (!gc.levelBombs.empty()) {
        gc.IsBombOnTheHook(false);
        gc.RemoveBomb(*gc.levelBombs[0]);
    }
    ASSERT_TRUE(s.StepUntil([&] { return gc.menuExtraBomb->activeSelf(); }, 3.f));

    s.h().Tap(CentreOf(s, "Accept"));
    s.h().Seconds(1.f);
    EXPECT_FALSE(gc.menuExtraBomb->activeSelf());
    EXPECT_FALSE(gc.levelFailedPanel->activeSelf());
    EXPECT_FALSE(gc.levelSuccessPanel->activeSelf());

    ExpectTheLevelCanBeLeft(s);
}

}  // namespace
}  // namespace zbtest
