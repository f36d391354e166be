// The end of a level: success, the offer of an extra bomb, or failure, each
// after its delay; the success panel's score, stars, record and buttons; the
// review prompt's pacing; and the scene changes of the end buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/graphics/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ReviewClient.h"
#include "services/StoreReview.h"
#include "support/TweenyController.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

// Waits are stepped in whole frames at 60 a second, so the timing checks below allow 3 * kFrame,
// which is 0.05 s.
constexpr float kFrame = 1.f / 60.f;

// `rank` is the position among all the texts found under the panel, so adding or moving a text in
// a panel shifts the ranks used below. A rank past the last text throws from at().
std::string PanelText(const engine::Ref<engine::GameObject>& panel, size_t rank) {
    return panel->GetComponentsInChildren<engine::ui::Text>(true).at(rank)->text();
}

// The tests read children 2, 5 and 8 of the container as the first, second and third star being
// lit.
bool StarLit(zb::GameController& gc, size_t child) { return gc.starsContainer->GetChild(child)->activeSelf(); }

// The hooked bomb (and then every other) is thrown and spent, as far as the
// queue can tell.
void SpendAllBombs(zb::GameController& gc) {
    // Index 0 is read anew each round because the queue closes up behind a removed bomb. The loop
    // ends only if RemoveBomb shortens the queue at once, which it does not do while a spent bomb
    // is kept for a captured extra bomb.
    while (!gc.levelBombs.empty()) {
        gc.IsBombOnTheHook(false);
        gc.RemoveBomb(*gc.levelBombs[0]);
    }
}

// A level started and waiting with its first bomb hooked, its ground
// counting 100 opaque pixels.
struct Playing {
    explicit Playing(TestLevel level = {}) : s(level) { Start(); }
    Playing(const std::vector<TestLevel>& levels, size_t start) : s(levels, start) { Start(); }
    void Start() {
        EXPECT_TRUE(s.WaitForHook());
        // With 100 pixels in all, one pixel is one percent. It is set after the wait for the hook,
        // so the scene's own start is over by then.
        s.gc().SetNumOriginalPixels(100);
    }
    // The controller is told how many pixels are left, not how many are gone: Destroy(92) reports
    // 8 of 100.
    void Destroy(int percent) { s.gc().SetTargetSliderValue(100 - percent); }
    // Seconds of game time until `panel` shows.
    float SecondsUntil(const engine::Ref<engine::GameObject>& panel) {
        // Unscaled time keeps counting when an end panel sets the time scale to 0. If the panel
        // never shows, the expectation fails and about 8 s is returned.
        const double from = s.rt().time().unscaledTime;
        EXPECT_TRUE(s.StepUntil([&] { return panel->activeSelf(); }, 8.f));
        return static_cast<float>(s.rt().time().unscaledTime - from);
    }
    LevelScene s;
};

TEST(LevelEnd, AHundredPercentShowsThePerfectMessageThenTheSuccessPanel) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    // At a point a frame the 100 points take about 1.7 s, well inside the 3 s allowed for the
    // label.
    p.Destroy(100);
    // The label counts up to 100 %, a point a frame, and then ends the level.
    ASSERT_TRUE(p.s.StepUntil([&] { return gc.isLevelFinished; }, 3.f));
    EXPECT_EQ(gc.actualPercentageText->text(), "100%");
    // The two short steps bracket the message: still hidden 0.25 s after the level finished,
    // showing at 0.35 s.
    p.s.h().Seconds(0.25f);
    EXPECT_FALSE(gc.perfectGO->activeSelf());
    p.s.h().Seconds(0.1f);
    EXPECT_TRUE(gc.perfectGO->activeSelf());
    EXPECT_FALSE(gc.levelSuccessPanel->activeSelf());
    // The message came up about 0.3 s after the finish and 0.35 s have been stepped, so some 0.05
    // s of its 4 s are already gone.
    EXPECT_NEAR(p.SecondsUntil(gc.levelSuccessPanel), 3.95f, 3 * kFrame) << "4 s after the perfect message";
    EXPECT_EQ(p.s.rt().time().timeScale, 0.f) << "the end panels show over a frozen game";
    EXPECT_EQ(p.s.analytics->Count("Z Level Success 1 - 5"), 1);
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 0), "1-5");
}

TEST(LevelEnd, NinetyTwoPercentOffersAVideoBombForFourSecondsThenSucceedsWithOneStar) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    p.Destroy(92);
    // The label climbs a point a frame, so 92 points need about 1.5 s; two seconds let it arrive
    // before the bombs run out.
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    p.s.h().Frames(1);
    auto* extraButton = gc.extraBombButton->GetComponent<engine::ui::Button>();
    EXPECT_TRUE(extraButton->interactable()) << "a video may still buy one more bomb";
    EXPECT_TRUE(gc.extraBombButton->GetComponent<zb::TweenyController>()->enabled());
    // From 90 to 99 percent with a grant still left, the last seconds are the 4 s last chance
    // instead of the 1 s wait of a lower share.
    EXPECT_NEAR(p.SecondsUntil(gc.levelSuccessPanel), 4.f, 3 * kFrame);
    p.s.h().Seconds(5.f);
    EXPECT_TRUE(StarLit(gc, 2));
    EXPECT_FALSE(StarLit(gc, 5));
    EXPECT_FALSE(StarLit(gc, 8));
    // This is child 5 of the panel itself, not child 5 of the stars container checked above.
    EXPECT_FALSE(gc.levelSuccessPanel->GetChild(5)->activeSelf()) << "the three-star decoration stays hidden";
    // Each percent scores 1000 points, and with no bomb left there is no bonus: 92 * 1000.
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 3), "92000");
    EXPECT_EQ(p.s.state().levels.size(), 1u);
    EXPECT_EQ(p.s.state().levels[0].numStars, 1);
}

TEST(LevelEnd, SixtyPercentOffersAnExtraBombAndAfterOneWasGrantedFailsDirectly) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    p.Destroy(60);
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    // A share from 50 to 89 percent leads to the offer, after 1 s.
    EXPECT_NEAR(p.SecondsUntil(gc.menuExtraBomb), 1.f, 3 * kFrame);
    EXPECT_FALSE(gc.levelFailedPanel->activeSelf());
    // While the offer is open the level has not failed yet, so nothing is reported until the
    // failure panel really shows.
    EXPECT_EQ(p.s.analytics->Count("Z Level Failed 1 - 5"), 0);

    // The offer accepted and its video watched: one more bomb, spent at 70 %.
    auto& watcher = p.s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("RewardRequest");
    gc.RequestExtraBomb();
    EXPECT_FALSE(gc.menuExtraBomb->activeSelf());
    EXPECT_EQ(watcher.texts["RewardRequest"], std::vector<std::string>{"GetExtraBomb"});
    EXPECT_EQ(p.s.analytics->Count("RewardBomb Clicado"), 1);
    // The scripted video is watched to its end: the roulette's bomb comes to the hook.
    ASSERT_TRUE(p.s.StepUntil([&] { return gc.levelBombs.size() == 1u && gc.isBombOnTheHook; }, 8.f));
    EXPECT_TRUE(gc.offer().awardedWithExtraBomb());
    // 70 percent would earn an offer on its own, but the bomb granted after the last one has used
    // up the level's single offer.
    p.Destroy(70);
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    EXPECT_NEAR(p.SecondsUntil(gc.levelFailedPanel), 1.f, 3 * kFrame);
    EXPECT_FALSE(gc.menuExtraBomb->activeSelf());
    EXPECT_EQ(p.s.analytics->Count("Z Level Failed 1 - 5"), 1);
}

TEST(LevelEnd, FortyPercentFailsAfterOneSecond) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    p.Destroy(40);
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    EXPECT_NEAR(p.SecondsUntil(gc.levelFailedPanel), 1.f, 3 * kFrame);
    EXPECT_FALSE(gc.levelSuccessPanel->activeSelf());
    EXPECT_EQ(PanelText(gc.levelFailedPanel, 0), "1-5");
    EXPECT_EQ(PanelText(gc.levelFailedPanel, 1), "Keep practising! Try again") << "40 % is not close";
    EXPECT_EQ(p.s.analytics->Count("Z Level Failed 1 - 5"), 1);
    // A failed level leaves no record, not even one with zero stars.
    EXPECT_TRUE(p.s.state().levels.empty());
}

// The outcome is read after the level end's wait: a hole that lands during
// the wait decides the panel with the share it leaves.
TEST(LevelEnd, AHoleDuringTheWaitDecidesThePanel) {
    struct Case {
        int whenSpent;
        int duringWait;
        const char* panel;
    };
    // The limits are 50 percent for the offer and 90 for success: 45 to 55 crosses the first, 45
    // to 48 stays below it, and 85 to 93 crosses the second.
    const Case cases[] = {
        {45, 55, "offer"},
        {45, 48, "failure"},
        {60, 45, "offer"},  // the share never falls; 60 stands
        {85, 93, "success"},
    };
    for (const Case& c : cases) {
        Playing p;
        zb::GameController& gc = p.s.gc();
        p.Destroy(c.whenSpent);
        p.s.h().Seconds(2.f);
        SpendAllBombs(gc);
        // Half of the 1 s wait has passed here, so the hole lands after the last bomb was spent
        // but before the outcome is read.
        p.s.h().Seconds(0.5f);
        // A smaller second number is not reported, so the 60/45 row goes through its wait with no
        // further hole.
        if (c.duringWait > c.whenSpent) p.Destroy(c.duringWait);
        ASSERT_TRUE(p.s.StepUntil(
            [&] {
                return gc.menuExtraBomb->activeSelf() || gc.levelFailedPanel->activeSelf() ||
                       gc.levelSuccessPanel->activeSelf();
            },
            3.f))
            << c.whenSpent << " -> " << c.duringWait;
        // "offer" is the fallback, which holds only because the assertion above made sure that one
        // of the three panels shows.
        const std::string shown = gc.levelSuccessPanel->activeSelf()  ? "success"
                                  : gc.levelFailedPanel->activeSelf() ? "failure"
                                                                      : "offer";
        EXPECT_EQ(shown, c.panel) << c.whenSpent << " -> " << c.duringWait;
        // An open offer counts as neither failure nor success, so both events stay at 0 for those
        // rows.
        EXPECT_EQ(p.s.analytics->Count("Z Level Failed 1 - 5"), shown == "failure" ? 1 : 0);
        EXPECT_EQ(p.s.analytics->Count("Z Level Success 1 - 5"), shown == "success" ? 1 : 0);
    }
}

TEST(LevelEnd, DecliningTheOfferShowsTheFailurePanel) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    p.Destroy(75);
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    p.SecondsUntil(gc.menuExtraBomb);
    // No frame is stepped after the refusal: the offer must close and the failure panel open
    // within the call.
    gc.NoExtraBomb();
    EXPECT_FALSE(gc.menuExtraBomb->activeSelf());
    EXPECT_TRUE(gc.levelFailedPanel->activeSelf());
    EXPECT_EQ(PanelText(gc.levelFailedPanel, 1), "So close! Try again") << "75 % is close";
    EXPECT_EQ(PanelText(gc.levelFailedPanel, 2), "75%") << "and the panel says how far the level got";
}

TEST(LevelEnd, PerfectWithTwoBombsLeftScoresTheBonusAndLightsThreeStars) {
    TestLevel level;
    level.bombs = {"Bomb", "GreenBomb", "Bomb"};
    Playing p(level);
    zb::GameController& gc = p.s.gc();
    gc.IsBombOnTheHook(false);
    gc.RemoveBomb(*gc.levelBombs[0]);  // one bomb spent, a green and a plain one left
    p.Destroy(100);
    p.SecondsUntil(gc.levelSuccessPanel);

    // 100 * 1000 for the share plus 2 * 5000 for the bombs left makes 110000.
    EXPECT_EQ(gc.score().levelScore(), 110000) << "100 % and two bombs not spent";
    ASSERT_EQ(p.s.state().levels.size(), 1u);
    EXPECT_EQ(p.s.state().levels[0].highScore, 110000) << "stored before the count-up";
    EXPECT_EQ(p.s.state().levels[0].numStars, 3);
    // The panel keeps showing the earlier best during the count-up, although the new one is
    // already stored; the text changes at the end.
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 5), "0") << "no earlier best score";
    const auto icons = gc.remainingBombsContainer->children();
    ASSERT_EQ(icons.size(), 2u);
    // The icons follow the order of the queue, so the green bomb, next in line, comes first and
    // bursts first.
    EXPECT_EQ(icons[0]->name(), "ScoreGreenBomb");
    EXPECT_EQ(icons[1]->name(), "ScoreBomb");

    // Count-up: 0, 1001, 2002, ... in unscaled time while the game is frozen.
    p.s.h().Frames(3);
    // The panel opened showing 0 and three frames add 1001 each. The hundredth step would reach
    // 100100, so the count has to stop at 100000 exactly for the next check to pass.
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 3), "3003");
    ASSERT_TRUE(p.s.StepUntil([&] { return PanelText(gc.levelSuccessPanel, 3) == "100000"; }, 3.f));
    ASSERT_TRUE(p.s.StepUntil([&] { return PanelText(gc.levelSuccessPanel, 3) == "105000"; }, 1.f));
    EXPECT_FALSE(icons[0]->activeSelf()) << "the icon bursts for its bonus";
    const engine::GameObject* burst = gc.levelSuccessPanel->FindChild("ScoreBombExplosion");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT((burst->transform().position() - icons[0]->GetChild(0)->transform().position()).Length(), 1e-3f)
        << "the burst shows where the icon was";
    ASSERT_TRUE(p.s.StepUntil([&] { return PanelText(gc.levelSuccessPanel, 3) == "110000"; }, 1.f));
    ASSERT_TRUE(p.s.StepUntil([&] { return gc.restartLevelButton->activeSelf(); }, 3.f));
    EXPECT_TRUE(StarLit(gc, 2) && StarLit(gc, 5) && StarLit(gc, 8));
    EXPECT_TRUE(gc.levelSuccessPanel->GetChild(5)->activeSelf());
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 5), "110000") << "a new best score";
    const engine::GameObject& best =
        engine::ui::NthInChildren<engine::ui::Text>(*gc.levelSuccessPanel, 5)->gameObject();
    EXPECT_TRUE(best.GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(p.s.rt().time().timeScale, 0.f);
    // The best score pulses while the game stays frozen.
    const float scaleBefore = best.transform().localScale().x;
    p.s.h().Frames(9);
    // The absolute difference is compared because the pulse may be growing or shrinking at this
    // moment.
    EXPECT_GT(std::abs(best.transform().localScale().x - scaleBefore), 0.01f) << "the pulse plays at time scale 0";
}

TEST(LevelEnd, ALowerReplayLeavesTheRecordAlone) {
    Playing p;
    zb::GameController& gc = p.s.gc();
    // An earlier result of 120000 points and three stars is planted before the level ends. The
    // replay at 93 percent with no bombs left scores only 93000, so stars, best score and total
    // must all stay.
    zb::StateFields(p.s.state()).levels.Add(zb::Level(1, 5, 3, 120000));
    zb::StateFields(p.s.state()).totalScore = 120000;
    p.Destroy(93);
    p.s.h().Seconds(2.f);
    SpendAllBombs(gc);
    p.SecondsUntil(gc.levelSuccessPanel);
    ASSERT_TRUE(p.s.StepUntil([&] { return gc.restartLevelButton->activeSelf(); }, 5.f));
    EXPECT_EQ(PanelText(gc.levelSuccessPanel, 5), "120000");
    EXPECT_FALSE(engine::ui::NthInChildren<engine::ui::Text>(*gc.levelSuccessPanel, 5)
                     ->gameObject()
                     .GetComponent<engine::Animator>()
                     ->enabled());
    ASSERT_EQ(p.s.state().levels.size(), 1u);
    EXPECT_EQ(p.s.state().levels[0].highScore, 120000);
    EXPECT_EQ(p.s.state().levels[0].numStars, 3);
    EXPECT_EQ(p.s.state().totalScore, 120000);
}

// Counts the review dialogs the level asks for.
class CountingReviewClient : public zb::ReviewClient {
public:
    explicit CountingReviewClient(int& requests) : requests_(requests) {}
    std::shared_ptr<zb::ReviewOperation> RequestReviewFlow() override {
        // Only the request is counted. No operation is handed back, so no real dialog takes part.
        ++requests_;
        return nullptr;
    }
    std::shared_ptr<zb::ReviewOperation> LaunchReviewFlow(const zb::ReviewTicket&) override { return nullptr; }

private:
    int& requests_;
};

TEST(LevelEnd, TheReviewIsAskedAtTheSecondFifthAndEighthSuccessFromWorldTwoOn) {
    Playing p;
    int requests = 0;
    // The counter lives outside the client, so it keeps adding up however many clients the factory
    // makes.
    zb::StoreReview::Of(p.s.rt()).SetClientFactory([&] { return std::make_unique<CountingReviewClient>(requests); });
    zb::GameController& gc = p.s.gc();
    zb::EstadoJuego& state = p.s.state();
    // Successes of one run: world 1 first, then world 2.
    const int worlds[] = {1, 1, 2, 2, 2, 2, 2, 2};
    std::vector<int> askedAt;
    for (int i = 0; i < 8; ++i) {
        state.ChooseWorld(worlds[i]);
        const int before = requests;
        gc.CheckLaunchReview();
        if (requests > before) askedAt.push_back(i + 1);
    }
    EXPECT_EQ(askedAt, (std::vector<int>{5, 8})) << "the 2nd success was in world 1";
    // Successes in world 1 count too, though none of them asks. That is why the fifth and eighth
    // of the run are asked here, not those of world 2 alone.
    EXPECT_EQ(state.numLevelsLaunchReview, 8);
}

TEST(LevelEnd, TheNextButtonShowsOnlyWhenThereIsANextLevel) {
    TestLevel first;
    first.level = 5;
    TestLevel last;
    last.level = 6;
    for (const size_t start : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(start == 0 ? "level 1-5 of two" : "level 1-6, the last");
        Playing p({first, last}, start);
        zb::GameController& gc = p.s.gc();
        p.Destroy(100);
        p.SecondsUntil(gc.levelSuccessPanel);
        ASSERT_TRUE(p.s.StepUntil([&] { return gc.restartLevelButton->activeSelf(); }, 5.f));
        // The next button gets another half second after the restart button, so that its absence
        // on the last level is not merely a late appearance.
        p.s.h().Seconds(0.5f);
        EXPECT_TRUE(gc.selectLevelButton->activeSelf());
        EXPECT_EQ(gc.nextLevelButton->activeSelf(), start == 0);
        EXPECT_EQ(gc.activeNextLevelButton, start == 0);
    }
}

TEST(LevelEnd, EndButtonsRestartAdvanceOrLeaveWithTheGameRunningAgain) {
    TestLevel first;
    TestLevel second;
    second.level = 6;
    Playing p({first, second}, 0);
    zb::GameController& gc = p.s.gc();
    p.Destroy(100);
    p.SecondsUntil(gc.levelSuccessPanel);
    ASSERT_TRUE(p.s.StepUntil([&] { return gc.nextLevelButton->activeSelf(); }, 6.f));

    const int loads = p.s.rt().scenes().loadCount();
    // The button's place is read before the tap, since the tap leads to a scene load that replaces
    // the panel.
    const engine::Vec2 next = engine::ui::RectTransform::Of(*gc.nextLevelButton)->placement().screenBounds.Center();
    p.s.h().Tap(next);
    p.s.h().Frames(1);
    EXPECT_EQ(p.s.rt().scenes().loadCount(), loads + 1);
    EXPECT_EQ(p.s.rt().time().timeScale, 1.f);
    EXPECT_EQ(p.s.state().actualLevel, 6);
    ASSERT_TRUE(p.s.WaitForHook());
    // The controller is fetched again from here on, because `gc` still refers to the one of the
    // scene that was left.
    EXPECT_TRUE(p.s.gc().isBombOnTheHook) << "level 1-6 is being played";

    p.s.gc().RestartLevel();
    p.s.h().Frames(1);
    EXPECT_EQ(p.s.rt().scenes().loadCount(), loads + 2);
    // A restart loads the scene once more but keeps the chosen level, 1-6.
    EXPECT_EQ(p.s.state().actualLevel, 6);

    p.s.gc().LevelSelection();
    p.s.h().Frames(1);
    EXPECT_EQ(p.s.rt().scenes().loadCount(), loads + 3);
    EXPECT_EQ(p.s.rt().scenes().activeSceneName(), "LevelSelection");
    EXPECT_EQ(p.s.rt().time().timeScale, 1.f);
}

}  // namespace
}  // namespace zbtest
