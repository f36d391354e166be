// Pixel counts become the destroyed percentage; good shots are praised with
// a message and a sound; the percentage label counts up one point a frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/SoundManager.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

// Adds one for a voice in the sound effects source whose clip name matches exactly, so a sound
// played twice would count as 2. The tests below use this to tell one cheer from a repeated one.
int VoicesOf(const std::string& clip) {
    int count = 0;
    for (const auto& voice : zb::SoundManager::soundManager()->sourceSfx->Voices()) count += voice.clipName == clip;
    return count;
}

// A level scene whose ground counts as `original` opaque pixels.
struct Counted {
    explicit Counted(int original) : s(TestLevel{}) {
        // A non-fatal check, because gtest's ASSERT macros return from the function and do not
        // compile in a constructor.
        EXPECT_TRUE(s.WaitForHook());
        s.gc().SetNumOriginalPixels(original);
    }
    // Reports `remaining` pixels and lets the praise of earlier holes finish.
    void Reach(int remaining) {
        s.gc().SetTargetSliderValue(remaining);
        // Two seconds outlast a whole round of praise: it is judged 0.3 s after the hole and
        // hidden 1.5 s after it shows, 1.8 s in total.
        s.h().Seconds(2.f);
    }
    LevelScene s;
};

TEST(ShotEvaluation, TheDestroyedShareIsRoundedDown) {
    struct Case {
        int original, remaining, percent;
    };
    // One scene for every case: the share is worked out at the call; the
    // perfect case, which ends the level, comes last.
    Counted level(1000);
    // 621 left of 1000 is 37.9 % destroyed and must give 37, 1 left is 99.9 % and must not reach
    // 100, and 1 left of 3 is 66.7 % and gives 66. 630 left is exactly 37 % and must not slip to
    // 36.
    for (const Case c : {Case{1000, 630, 37}, Case{1000, 621, 37}, Case{1000, 1000, 0}, Case{1000, 1, 99},
                         Case{3, 1, 66}, Case{1000, 0, 100}}) {
        level.s.gc().SetNumOriginalPixels(c.original);
        level.s.gc().SetTargetSliderValue(c.remaining);
        EXPECT_EQ(level.s.gc().score().targetSliderValue(), c.percent) << c.remaining << " of " << c.original;
        // The score follows the rounded percentage, so 37.9 % earns 37000 and not 37900.
        EXPECT_EQ(level.s.gc().score().levelScore(), c.percent * 1000);
    }
}

TEST(ShotEvaluation, TheLabelCountsUpOnePointPerFrameAndAHundredEndsTheLevel) {
    Counted level(1000);
    zb::GameController& gc = level.s.gc();
    engine::ui::Text& label = *gc.actualPercentageText;
    gc.SetTargetSliderValue(630);
    // No frame has run since the call, so the target is already 37 while the label still shows the
    // old value.
    EXPECT_EQ(label.text(), "0%") << "the counter starts from the previous value";
    level.s.h().Frames(10);
    EXPECT_EQ(label.text(), "10%");
    // 27 more frames are enough to go from 10 to 37; the 13 left over show that the counter stops
    // at its target.
    level.s.h().Frames(40);
    EXPECT_EQ(label.text(), "37%");
    EXPECT_FLOAT_EQ(label.transform().localScale().x, 1.f) << "every enlargement is undone";
    EXPECT_FALSE(gc.isLevelFinished);

    gc.SetTargetSliderValue(0);
    // From 37 to 100 takes 63 frames, which leaves seven to spare.
    level.s.h().Frames(70);
    EXPECT_EQ(label.text(), "100%");
    EXPECT_TRUE(gc.isLevelFinished) << "the counter reaching 100 ends the level";
}

TEST(ShotEvaluation, TheIndicatorRisesAtSixtyPointsASecondAndFreezesWithTheGame) {
    Counted level(100);
    zb::GameController& gc = level.s.gc();
    gc.SetTargetSliderValue(60);  // 40 %
    level.s.h().Seconds(0.5f);
    // Half a second at 60 points a second gives 30. The tolerance is just over one point, the
    // distance covered in a sixtieth of a second.
    EXPECT_NEAR(gc.destroyIndicator->value(), 30.f, 1.1f);
    const engine::Color halfway = gc.sliderImage->color();
    EXPECT_FLOAT_EQ(halfway.r, 1.f) << "red turning yellow below 70 %";
    // At 30 points, a straight blend from red at 0 to yellow at 70 has a green of 30 / 70, about
    // 0.43, which lies inside these bounds.
    EXPECT_GT(halfway.g, 0.3f);
    EXPECT_LT(halfway.g, 0.5f);
    level.s.h().Seconds(0.25f);
    // A quarter of a second would add 15 points but 10 remain, so the exact value shows that the
    // indicator stops at the target without overshooting.
    EXPECT_FLOAT_EQ(gc.destroyIndicator->value(), 40.f);

    gc.SetTargetSliderValue(20);  // 80 %
    // Stopped after the new target is set, so there are 40 points still to climb; at full speed
    // they would be covered within the second that follows.
    level.s.rt().time().timeScale = 0.f;
    level.s.h().Seconds(1.f);
    EXPECT_FLOAT_EQ(gc.destroyIndicator->value(), 40.f) << "frozen while the game is paused";
}

TEST(ShotEvaluation, GoodAndWowShotsArePraised) {
    struct Case {
        int from, to;
        const char* message;  // nullptr: none
        const char* sound;
    };
    // Praise does not follow from the points gained alone: 15 points from 5 % earn "good", while
    // 20 points from 30 % earn nothing.
    for (const Case c : {Case{10, 40, "good", "good"}, Case{10, 70, "wow", "wow"}, Case{5, 20, "good", "good"},
                         Case{30, 50, nullptr, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A new scene for each case, so that sounds and messages of the previous one cannot be
        // counted here. With 100 original pixels, one pixel is one percent.
        Counted level(100);
        zb::GameController& gc = level.s.gc();
        level.Reach(100 - c.from);
        gc.SetTargetSliderValue(100 - c.to);
        level.s.h().Seconds(0.25f);
        EXPECT_FALSE(gc.goodGO->activeSelf() || gc.wowGO->activeSelf()) << "judged 0.3 s after the hole";
        level.s.h().Seconds(0.1f);
        // The null check must come first, since building a std::string from a null pointer is
        // undefined.
        const bool good = c.message && std::string(c.message) == "good";
        const bool wow = c.message && std::string(c.message) == "wow";
        EXPECT_EQ(gc.goodGO->activeSelf(), good);
        EXPECT_EQ(gc.wowGO->activeSelf(), wow);
        EXPECT_EQ(VoicesOf("good"), good ? 1 : 0);
        EXPECT_EQ(VoicesOf("wow"), wow ? 1 : 0);
        // This brings the time since the hole to 1.65 s, shortly before the message goes at 1.8 s;
        // the next step, to 1.85 s, passes that point.
        level.s.h().Seconds(1.3f);
        EXPECT_EQ(gc.goodGO->activeSelf() || gc.wowGO->activeSelf(), c.message != nullptr);
        level.s.h().Seconds(0.2f);
        EXPECT_FALSE(gc.goodGO->activeSelf() || gc.wowGO->activeSelf()) << "hidden 1.5 s after it showed";
        // The percentages kept for pending evaluations must be gone once the shot is judged, or a
        // later hole could be measured from an old one.
        EXPECT_TRUE(gc.previousSliderValues.empty());
    }
}

TEST(ShotEvaluation, TwoHolesInQuickSuccessionAreJudgedFromTheFirstAndCheeredOnce) {
    Counted level(100);
    zb::GameController& gc = level.s.gc();
    level.Reach(90);              // 10 %
    gc.SetTargetSliderValue(80);  // 20 %: alone, not enough for praise
    level.s.h().Seconds(0.2f);
    gc.SetTargetSliderValue(55);  // 45 %
    // 0.35 s after the first hole but 0.15 s after the second, so the evaluation that has come due
    // is the first one's, and it compares 10 % with the current 45 %.
    level.s.h().Seconds(0.15f);
    EXPECT_TRUE(gc.goodGO->activeSelf()) << "35 points gained since the first of the two holes";
    EXPECT_EQ(VoicesOf("good"), 1);
    // Now 0.4 s after the second hole: its evaluation is past, and the message from the first
    // still has over a second to show.
    level.s.h().Seconds(0.25f);
    EXPECT_TRUE(gc.goodGO->activeSelf());
    EXPECT_EQ(VoicesOf("good"), 1) << "the second evaluation finds the message showing and stays quiet";
}

TEST(ShotEvaluation, AThirdHoleStopsTheEvaluationOfTheFirst) {
    Counted level(100);
    zb::GameController& gc = level.s.gc();
    level.Reach(90);              // 10 %
    gc.SetTargetSliderValue(88);  // 12 %
    // The handle is copied before the next hole, because the controller's field then refers to the
    // newer evaluation. No frames run in this test, so nothing finishes by itself.
    const engine::SequenceHandle first = gc.actualEvaluateShotCoroutine;
    gc.SetTargetSliderValue(86);  // 14 %
    const engine::SequenceHandle second = gc.actualEvaluateShotCoroutine;
    EXPECT_TRUE(first.IsRunning());
    gc.SetTargetSliderValue(84);  // 16 %
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // These are the percentages before each hole, not the ones reached. Stopping the first
    // evaluation leaves its 10 in the list.
    EXPECT_EQ(gc.previousSliderValues, (std::vector<float>{10.f, 12.f, 14.f}));
}

}  // namespace
}  // namespace zbtest

namespace zbtest {
namespace {

// Reaching the 90 % a level needs is marked: the indicator's mark turns gold
// and a banner says so for a moment; a hole that stays below, or one that
// comes after, does not show it again.
TEST(ShotEvaluation, ReachingNinetyLightsTheMarkAndShowsTheBannerOnce) {
    Counted c(100);
    zb::GameController& gc = c.s.gc();
    const engine::Color unlit = gc.goalMark->color();
    c.s.gc().SetTargetSliderValue(20);  // 80 %
    c.s.h().Frames(2);
    EXPECT_FALSE(gc.goalBanner->activeSelf());
    c.s.gc().SetTargetSliderValue(8);  // 92 %
    c.s.h().Frames(2);
    EXPECT_TRUE(gc.goalBanner->activeSelf());
    EXPECT_NE(gc.goalMark->color(), unlit);
    c.s.h().Seconds(3.f);
    EXPECT_FALSE(gc.goalBanner->activeSelf()) << "only for a moment";
    // Also above 90, so a banner tied merely to being over the mark would show again. The values
    // here stay short of 100, which would end the level.
    c.s.gc().SetTargetSliderValue(5);  // 95 %
    c.s.h().Frames(2);
    EXPECT_FALSE(gc.goalBanner->activeSelf()) << "once per level";
    EXPECT_NE(gc.goalMark->color(), unlit) << "the mark stays lit";
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and another starting at 10 are clear of each other.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The banner shows while the praise of the same blast is on screen: it says
// its line in one row, clear of every praise picture, in both languages.
TEST(ShotEvaluation, TheGoalBannerReadsOnOneLineClearOfThePraise) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        engine::testing::HarnessOptions options;
        options.language = language;
        LevelScene s(TestLevel{}, options);
        ASSERT_TRUE(s.WaitForHook());
        zb::GameController& gc = s.gc();
        gc.SetNumOriginalPixels(100);
        gc.SetTargetSliderValue(8);  // 92 %
        s.h().Frames(2);
        ASSERT_TRUE(gc.goalBanner->activeSelf());
        const auto* canvas = gc.goalBanner->parent()->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(canvas, nullptr);
        const engine::Rect banner = gc.goalBanner->GetComponent<engine::ui::RectTransform>()->RectIn(*canvas);
        // The pictures are compared by their layout whether or not they are active, so the check
        // does not depend on which praise this blast earns.
        for (const engine::GameObject* praise : {gc.goodGO.Get(), gc.wowGO.Get(), gc.perfectGO.Get()}) {
            const engine::Rect picture = praise->GetComponent<engine::ui::RectTransform>()->RectIn(*canvas);
            EXPECT_FALSE(Overlap(banner, picture)) << praise->name() << " covers the banner";
        }
        auto* label = gc.goalBanner->GetChild(0)->GetComponent<engine::ui::Text>();
        ASSERT_NE(label, nullptr);
        // The limit lies between one row and two: at font size 40 it is 64, while two rows would
        // need about 80.
        EXPECT_LT(label->PreferredSize().y, 1.6f * static_cast<float>(label->fontSize())) << label->text();
    }
}

}  // namespace
}  // namespace zbtest
