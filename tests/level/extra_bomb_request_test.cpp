// The extra-bomb video from each of the three places it is asked for (the
// button during play, the button in the last seconds of a won level, the
// offer after a failed level end), ended each way a video can end. Whatever
// the video did, the player is left with a bomb to pull or a panel to press.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <string>

#include "bombs/Bomb.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/RewardedVideo.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

using Outcome = zb::TestAdvertisingClient::Outcome;

engine::Vec2 CentreOf(LevelScene& s, const std::string& name) {
    engine::GameObject* object = s.rt().Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    return engine::ui::RectTransform::Of(*object)->placement().screenBounds.Center();
}

enum class Place { DuringPlay, WonLevelEnd, Offer };
enum class Left { BombToPull, SuccessPanel, FailurePanel };

struct Case {
    Place place;
    Outcome outcome;
    Left expected;
    const char* label;
};

// A panel the player can press: shown, with a button that takes a press.
bool PanelToPress(const engine::Ref<engine::GameObject>& panel) {
    if (!panel || !panel->activeInHierarchy()) return false;
    for (const engine::ui::Button* button : panel->GetComponentsInChildren<engine::ui::Button>()) {
        if (button->interactable()) return true;
    }
    return false;
}

// A bomb the player can pull: ready on the hook, its behaviour live, time running, no panel over it.
bool BombToPull(LevelScene& s) {
    zb::GameController& gc = s.gc();
    return gc.isBombOnTheHook && !gc.levelBombs.empty() && s.HookedBombBehaviour().enabled() &&
           s.rt().time().timeScale == 1.f && !gc.menuExtraBomb->activeSelf() && !gc.levelFailedPanel->activeSelf() &&
           !gc.levelSuccessPanel->activeSelf();
}

TEST(ExtraBombRequest, EveryWayAVideoEndsFromEveryPlaceLeavesABombToPullOrAPanelToPress) {
    const Case cases[] = {
        {Place::DuringPlay, Outcome::Watched, Left::BombToPull, "during play, watched"},
        {Place::DuringPlay, Outcome::ClosedEarly, Left::BombToPull, "during play, closed early"},
        {Place::DuringPlay, Outcome::Failed, Left::BombToPull, "during play, failed"},
        {Place::DuringPlay, Outcome::NeverAnswered, Left::BombToPull, "during play, never answered"},
        {Place::WonLevelEnd, Outcome::Watched, Left::BombToPull, "at 94 %, watched"},
        {Place::WonLevelEnd, Outcome::ClosedEarly, Left::SuccessPanel, "at 94 %, closed early"},
        {Place::WonLevelEnd, Outcome::Failed, Left::SuccessPanel, "at 94 %, failed"},
        {Place::WonLevelEnd, Outcome::NeverAnswered, Left::SuccessPanel, "at 94 %, never answered"},
        {Place::Offer, Outcome::Watched, Left::BombToPull, "offer at 70 %, watched"},
        {Place::Offer, Outcome::ClosedEarly, Left::FailurePanel, "offer at 70 %, closed early"},
        {Place::Offer, Outcome::Failed, Left::FailurePanel, "offer at 70 %, failed"},
        {Place::Offer, Outcome::NeverAnswered, Left::FailurePanel, "offer at 70 %, never answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LevelScene s(TestLevel{});
        zb::GameController& gc = s.gc();
        ASSERT_TRUE(s.WaitForHook());
        engine::GameObject* hooked = &s.HookedBomb();
        gc.SetNumOriginalPixels(100);
        s.ads->outcomes = {c.outcome};

        if (c.place == Place::DuringPlay) {
            s.h().Tap(CentreOf(s, "ExtraBombButton"));
        } else {
            gc.SetTargetSliderValue(c.place == Place::WonLevelEnd ? 6 : 30);
            s.h().Seconds(2.f);
            while (!gc.levelBombs.empty()) {
                gc.IsBombOnTheHook(false);
                gc.RemoveBomb(*gc.levelBombs[0]);
            }
            if (c.place == Place::WonLevelEnd) {
                s.h().Seconds(1.f);
                ASSERT_TRUE(gc.extraBombButton->GetComponent<engine::ui::Button>()->interactable());
                s.h().Tap(CentreOf(s, "ExtraBombButton"));
            } else {
                ASSERT_TRUE(s.StepUntil([&] { return gc.menuExtraBomb->activeSelf(); }, 3.f));
                s.h().Tap(CentreOf(s, "Accept"));
            }
        }
        ASSERT_EQ(s.ads->counts.shows, 1) << "the press asked for one video";

        // Past the time limit on an unanswered ad, the level-end delay and the roulette.
        s.h().Seconds(zb::RewardedVideo::kOpenTimeLimit + 8.f);
        EXPECT_FALSE(gc.offer().extraBombRequested()) << "every request is answered";
        switch (c.expected) {
            case Left::BombToPull:
                EXPECT_TRUE(BombToPull(s));
                if (c.outcome == Outcome::Watched) {
                    EXPECT_EQ(gc.offer().numUsesExtraBomb(), 1);
                } else {
                    EXPECT_EQ(&s.HookedBomb(), hooked) << "the same bomb stays on the hook";
                    EXPECT_EQ(gc.levelBombs.size(), 3u);
                }
                break;
            case Left::SuccessPanel:
                EXPECT_TRUE(PanelToPress(gc.levelSuccessPanel));
                break;
            case Left::FailurePanel:
                EXPECT_TRUE(PanelToPress(gc.levelFailedPanel));
                EXPECT_FALSE(gc.menuExtraBomb->activeSelf());
                break;
        }
    }
}

// An unanswered request leaves the pause menu working: the back key opens
// and closes it, and its restart button leaves the level.
TEST(ExtraBombRequest, AnUnansweredRequestDuringPlayLeavesThePauseMenuWorking) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    s.ads->outcomes = {Outcome::NeverAnswered};
    s.h().Tap(CentreOf(s, "ExtraBombButton"));
    s.h().Seconds(1.f);
    EXPECT_TRUE(gc.offer().extraBombRequested());

    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
    s.h().PressKey(SDLK_ESCAPE);
    const int loads = s.rt().scenes().loadCount();
    s.h().Tap(CentreOf(s, "Restart"));
    s.h().Frames(1);
    EXPECT_EQ(s.rt().scenes().loadCount(), loads + 1);
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
}

}  // namespace
}  // namespace zbtest
