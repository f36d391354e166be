// The extra-bomb reward through the real request path: the button or the
// offer posts "RewardRequest", the scripted advertisement is watched (or
// not), RewardedVideo posts "GetExtraBomb", and the roulette's bomb grows,
// shrinks and flies to the hook at the head of the queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "services/RewardedVideo.h"
#include "support/TweenyController.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

using Outcome = zb::TestAdvertisingClient::Outcome;

// A level started and waiting with its first bomb hooked, its ground
// counting 100 opaque pixels; the roulette rigged to stop on `kind`.
struct Rewarded {
    // Uses EXPECT and not ASSERT because a fatal assertion returns from its function, which
    // GoogleTest does not allow in a constructor. A failed setup therefore still lets the test
    // body run.
    explicit Rewarded(const std::string& kind = "GreenBomb") : s(TestLevel{}) {
        EXPECT_TRUE(s.WaitForHook());
        gc().SetNumOriginalPixels(100);
        // Must be a reference: the erase below has to shorten the effect's own list, not a copy.
        auto& images = gc().extraBombEffect->changeImagesEffectProps.images;
        // Names are compared whole, so "Bomb" does not keep "GreenBomb". With a single picture
        // left the roulette has one possible result, and the size check catches a misspelt kind.
        std::erase_if(images, [&](const auto& image) { return image->name() != kind; });
        EXPECT_EQ(images.size(), 1u);
    }
    zb::GameController& gc() { return s.gc(); }
    // The slider holds what is left, not what is gone: Destroy(94) sets 6, which is 6 % of the 100
    // pixels set above.
    void Destroy(int percent) { gc().SetTargetSliderValue(100 - percent); }
    // Empties the queue from its head without throwing anything, taking each bomb off the hook
    // before removing it. The loop ends only because RemoveBomb shortens levelBombs. An empty
    // queue ends the level, so tests set the destroyed share first.
    void SpendAll() {
        while (!gc().levelBombs.empty()) {
            gc().IsBombOnTheHook(false);
            gc().RemoveBomb(*gc().levelBombs[0]);
        }
    }
    // Requests a bomb and waits until it is ready on the hook.
    bool RequestAndWait() {
        // The size is read before the request, as the wait compares against it.
        const size_t before = gc().levelBombs.size();
        gc().RequestExtraBomb();
        // Both conditions are needed: the queue grows while the new bomb is still on its way, and
        // before the reward the former bomb may still be on the hook. False means that 8 seconds
        // passed without both.
        return s.StepUntil([&] { return gc().levelBombs.size() == before + 1 && gc().isBombOnTheHook; }, 8.f);
    }
    bool Showing(const engine::Ref<engine::GameObject>& panel) { return panel->activeSelf(); }
    LevelScene s;
};

std::vector<std::string> EventNames(const zb::MemoryAnalyticsRecorder& analytics) {
    std::vector<std::string> names;
    for (const auto& event : analytics.events()) names.push_back(event.name);
    return names;
}

TEST(ExtraBombReward, DuringPlayTheRouletteBombGoesFirstGrowingThenShrinkingOnItsWayToTheHook) {
    Rewarded r;
    zb::GameController& gc = r.gc();
    ASSERT_EQ(gc.levelBombs.size(), 3u);
    // Kept as a pointer so the test can tell this very bomb from another of the same kind once the
    // queue has shifted.
    engine::GameObject* formerHook = gc.levelBombs[0].Get();
    // A starting value the reward cannot leave by accident: it has to be 3 afterwards, so it was
    // set and not raised by three.
    zb::StateFields(r.s.state()).shadowAmount = -1;
    const size_t eventsBefore = r.s.analytics->events().size();

    gc.RequestExtraBomb();
    // Stops at the first step in which the queue has four bombs. The checks that follow depend on
    // this moment, when the bomb has only begun to grow and is not yet on the hook.
    ASSERT_TRUE(r.s.StepUntil([&] { return gc.levelBombs.size() == 4; }, 6.f));
    engine::GameObject& awarded = *gc.levelBombs[0];
    EXPECT_NE(awarded.name().find("Green"), std::string::npos);
    EXPECT_EQ(gc.levelBombs[1].Get(), formerHook) << "the former hook bomb waits in slot 1";
    EXPECT_FALSE(gc.isBombOnTheHook) << "the hooked bomb left the hook for the roulette";
    EXPECT_GE(awarded.transform().localScale().x, 35.f) << "created at 35, growing";
    EXPECT_LE(awarded.transform().localScale().x, 40.f);
    EXPECT_EQ(r.s.state().shadowAmount, 3);
    EXPECT_EQ(r.s.rt().time().timeScale, 1.f);
    const std::vector<std::string> events = EventNames(*r.s.analytics);
    // Events from the level's start are cut off, and the rest must match in number and order: the
    // click, the finished advertisement, then the reward shown.
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
              (std::vector<std::string>{"RewardBomb Clicado", "MEDIATED AD FINISHED", "RewardBomb Mostrado"}));

    // It flies at 5 units a second, growing to 40 and then shrinking to 12.
    float peak = 0.f;
    float fastest = 0.f;
    engine::Vec3 last = awarded.transform().position();
    const engine::Vec3 hook = gc.bombPositions[0]->transform().position();
    // Runs until the bomb is exactly at the hook and down to its final size, whichever comes last.
    // The limit of 400 frames, under 7 seconds at 60 a second, keeps a bomb that never arrives
    // from hanging the test; the checks below then fail.
    for (int frame = 0;
         frame < 400 && !(awarded.transform().position() == hook && awarded.transform().localScale().x <= 12.f);
         ++frame) {
        r.s.h().Frames(1);
        peak = std::max(peak, awarded.transform().localScale().x);
        // Takes the longest step of a frame, since the last one before the hook may be shorter. At
        // 5 units a second and 60 frames a second it is about 0.083 units.
        fastest = std::max(fastest, (awarded.transform().position() - last).Length());
        last = awarded.transform().position();
    }
    EXPECT_FLOAT_EQ(peak, 40.f);
    EXPECT_FLOAT_EQ(awarded.transform().localScale().x, 12.f);
    EXPECT_NEAR(fastest, 5.f / 60.f, 1e-4f);
    EXPECT_EQ(awarded.transform().position(), hook);
    EXPECT_TRUE(gc.isBombOnTheHook);
    EXPECT_EQ(gc.levelBombs[0].Get(), &awarded);
    EXPECT_FALSE(gc.extraBombEffect->gameObject().activeSelf()) << "the roulette is put away";
}

TEST(ExtraBombReward, AnAdClosedEarlyChangesNothing) {
    Rewarded r;
    zb::GameController& gc = r.gc();
    // The outcome has to be scripted before the request, which is what starts the video.
    r.s.ads->outcomes = {Outcome::ClosedEarly};
    engine::GameObject* hooked = gc.levelBombs[0].Get();
    gc.RequestExtraBomb();
    r.s.h().Seconds(3.f);
    EXPECT_EQ(gc.levelBombs.size(), 3u);
    EXPECT_EQ(gc.levelBombs[0].Get(), hooked);
    EXPECT_TRUE(gc.isBombOnTheHook) << "the bomb stays on the hook";
    EXPECT_EQ(gc.offer().numUsesExtraBomb(), 0);
}

TEST(ExtraBombReward, ARewardWithinTheDelayAtNinetyFourCancelsTheSuccessPanelAndTheBombIsPlayed) {
    Rewarded r("Bomb");
    zb::GameController& gc = r.gc();
    r.Destroy(94);
    r.s.h().Seconds(2.f);
    // Emptying the queue at 94 % starts the delay before the success panel; the request one second
    // later falls inside it.
    r.SpendAll();
    r.s.h().Seconds(1.f);
    ASSERT_TRUE(gc.extraBombButton->GetComponent<engine::ui::Button>()->interactable());
    ASSERT_TRUE(r.RequestAndWait());
    EXPECT_FALSE(gc.extraBombButton->GetComponent<zb::TweenyController>()->enabled()) << "its pulse stops";
    // Five seconds outlast the 4-second delay, so a success panel that was only postponed would
    // have appeared by now.
    r.s.h().Seconds(5.f);
    EXPECT_FALSE(r.Showing(gc.levelSuccessPanel));
    EXPECT_EQ(r.s.rt().time().timeScale, 1.f);
    EXPECT_EQ(gc.levelBombs.size(), 1u);

    // The awarded bomb spent: the level ends again, a success after the 4 s.
    r.Destroy(96);
    r.s.h().Seconds(1.f);
    r.SpendAll();
    ASSERT_TRUE(r.s.StepUntil([&] { return r.Showing(gc.levelSuccessPanel); }, 6.f));
    // The level ended twice but success is recorded once, so the cancelled first end left no event
    // behind.
    EXPECT_EQ(r.s.analytics->Count("Z Level Success 1 - 5"), 1u);
}

// At 70 % the goal of 90 % is missed, so the first end brings the offer. Once a bomb has been
// awarded through it, a second end short of the goal goes straight to the failure panel.
TEST(ExtraBombReward, AfterTheOfferAtSeventyTheAwardedBombSpentAtEightyFailsDirectly) {
    Rewarded r;
    zb::GameController& gc = r.gc();
    r.Destroy(70);
    r.s.h().Seconds(2.f);
    r.SpendAll();
    ASSERT_TRUE(r.s.StepUntil([&] { return r.Showing(gc.menuExtraBomb); }, 3.f));
    // The queue is empty here, so the wait is for a size of 1. The request is made directly,
    // without pressing the offer's button.
    ASSERT_TRUE(r.RequestAndWait()) << "the offer accepted and its video watched";
    EXPECT_FALSE(r.Showing(gc.menuExtraBomb));
    EXPECT_TRUE(gc.offer().awardedWithExtraBomb());
    EXPECT_FALSE(gc.isLevelFinished);

    r.Destroy(80);
    r.s.h().Seconds(1.f);
    r.SpendAll();
    ASSERT_TRUE(r.s.StepUntil([&] { return r.Showing(gc.levelFailedPanel); }, 3.f));
    EXPECT_FALSE(r.Showing(gc.menuExtraBomb)) << "no second offer";
    // A count of one shows that the end at 70 %, which led to the offer, was not recorded as a
    // failure.
    EXPECT_EQ(r.s.analytics->Count("Z Level Failed 1 - 5"), 1u);
}

TEST(ExtraBombReward, TheFifthGrantHidesTheButton) {
    Rewarded r("PurpleBomb");
    zb::GameController& gc = r.gc();
    for (int grant = 1; grant <= 5; ++grant) {
        // Each grant must be ready on the hook before the next is asked for. A failed wait stops
        // the test, as the later counts would mean nothing.
        ASSERT_TRUE(r.RequestAndWait()) << "grant " << grant;
        EXPECT_EQ(gc.offer().numUsesExtraBomb(), grant);
        EXPECT_EQ(gc.extraBombButton->activeSelf(), grant < 5) << "after grant " << grant;
    }
    // The three bombs of the level plus five grants, as none is thrown in between.
    EXPECT_EQ(gc.levelBombs.size(), 8u);
    EXPECT_NE(gc.levelBombs[0]->name().find("Purple"), std::string::npos);
}

TEST(LevelStartVideo, TheSecondLevelOfARunShowsItAndAWatchedOnePacesTheNext) {
    for (const Outcome outcome : {Outcome::Watched, Outcome::ClosedEarly}) {
        const bool watched = outcome == Outcome::Watched;
        SCOPED_TRACE(watched ? "watched" : "closed early");
        LevelScene s(TestLevel{});  // level 1-5: past the guided levels
        s.ads->outcomes = {outcome};
        s.h().Frames(3);
        EXPECT_EQ(s.ads->counts.shows, 0) << "the first level start shows no video";
        // Loading the scene again within the same LevelScene keeps the run going, which makes this
        // the run's second level start.
        s.rt().scenes().LoadScene(zb::kSampleSceneName);  // the level entered again, from the level selection
        s.h().Frames(3);
        EXPECT_EQ(s.ads->counts.shows, 1);
        EXPECT_EQ(s.analytics->Count("MEDIATED AD FINISHED"), watched ? 1u : 0u);
        EXPECT_EQ(s.analytics->Count("Initial Mostrado"), watched ? 1u : 0u);
        // A watched video leaves the same 3 as a watched extra-bomb reward does, while one closed
        // early leaves 0 and so does not pace the next.
        EXPECT_EQ(s.state().shadowAmount, watched ? 3 : 0);
    }
}

// A restart the player asks for, and a level that opens on a guide page,
// never show the level-start video; the pacing still counts them, so the
// next plain start shows it.
TEST(LevelStartVideo, NeverOnARestartAskedForNorBeforeAGuidePage) {
    TestLevel guided{};
    guided.world = 2;
    guided.level = 1;  // opens on the ghost bomb's guide page
    // Both levels are handed over at the start, so that ChooseLevel can move between them later in
    // the test.
    LevelScene s({TestLevel{}, guided});
    s.h().Frames(3);
    // Clears the pacing value first, so that it is not what keeps the video away on the restart.
    zb::StateFields(s.state()).shadowAmount = 0;
    s.gc().RestartLevel();
    s.h().Frames(3);
    EXPECT_EQ(s.ads->counts.shows, 0) << "not on a restart";
    s.state().ChooseLevel(2, 1);
    s.rt().scenes().LoadScene(zb::kSampleSceneName);
    s.h().Frames(3);
    EXPECT_EQ(s.ads->counts.shows, 0) << "not before a guide page";
    s.state().ChooseLevel(1, 5);
    s.rt().scenes().LoadScene(zb::kSampleSceneName);
    s.h().Frames(3);
    // The counter runs through the whole test, so 1 also confirms that the restart and the guided
    // level added nothing.
    EXPECT_EQ(s.ads->counts.shows, 1) << "the next plain start shows it";
}

}  // namespace
}  // namespace zbtest
