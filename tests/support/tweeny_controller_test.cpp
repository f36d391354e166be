/*
 * Tests the tween controller both as a component started by its flags and through its FromCode
 * sequences, which a bare driver component runs. Movement, scale and rotation advance in fixed
 * physics steps of 0.02 s and stop while paused; fades run on real time. Many expectations are
 * worked out from speed, distance and step length and leave room for a step or a frame. The image
 * roll has its own fixture because it also needs sprites, clips and a sound manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "support/SoundManager.h"
#include "support/TweenyController.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::testing::Harness;
using zb::SoundManager;
using zb::TweenyController;
using zb::TweenyEffectsName;

// Another test source uses the same class name; the unnamed namespace keeps the two types apart.
class Driver : public engine::Component {};

// The controller on a new inactive object, so a test sets it up before the
// object is first shown.
TweenyController& MakeTween(Harness& h, const char* name, TweenyEffectsName effect) {
    engine::GameObject& object = h.Create(name);
    object.SetActive(false);
    auto& tween = object.AddComponent<TweenyController>();
    tween.tweenyEffectsName = effect;
    return tween;
}

// Runs frames until the sequence ends (at most `maxFrames`); returns the
// physics steps it took.
uint64_t StepsUntilDone(Harness& h, const engine::SequenceHandle& handle, int maxFrames = 2000) {
    // Counts physics steps rather than frames, because the two do not line up: frames come 60 to
    // the second, steps 50. The frame limit turns a sequence that never ends into a failed check
    // instead of a hang.
    const uint64_t first = h.rt().time().fixedStepCount;
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) h.Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    return h.rt().time().fixedStepCount - first;
}

// How many values the shared random source has handed out so far (this
// call's own draw not counted).
int SharedDrawsSoFar(Harness& h) {
    // Finds the position of the shared generator by drawing one value and looking it up in a fresh
    // generator with the same seed. After two earlier draws the value is the third in the row,
    // found at i = 2. This relies on the harness running with its default seed and on each draw
    // moving the generator on by one, whatever its range.
    const float next = h.rt().random().Shared().Range(0.f, 1.f);
    engine::RandomGenerator replay(engine::testing::HarnessOptions{}.seed);
    for (int i = 0; i < 64; ++i) {
        if (replay.Range(0.f, 1.f) == next) return i;
    }
    // More than 63 earlier draws cannot be told apart from a wrong seed; both give -1.
    return -1;
}

// Leaves out z, which the scale effect writes differently; one test checks it separately.
void ExpectScale(const engine::GameObject& o, Vec2 expected) {
    EXPECT_FLOAT_EQ(o.transform().localScale().x, expected.x);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, expected.y);
}

// Runs are counted by their random draws, since two runs on one object cannot be told apart by its
// scale. Each flag starts a run of its own, so both together give two at first show, and
// re-enabling adds one only where onEnable is set.
TEST(TweenyStartTest, StartFlagsDecideHowManyRunsBeginAtFirstShowAndOnReEnabling) {
    struct Case {
        bool onStart, onEnable;
        int runsAtFirstShow, runsAfterReEnabling;
    };
    for (const Case c :
         {Case{false, false, 0, 0}, Case{true, false, 1, 1}, Case{false, true, 1, 2}, Case{true, true, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "onStart " << c.onStart << ", onEnable " << c.onEnable);
        Harness h;
        auto& pulse = MakeTween(h, "Pulse", TweenyEffectsName::SCALE);
        pulse.commonEffectProps = {.loop = true, .onStart = c.onStart, .onEnable = c.onEnable};
        pulse.scaleEffectProps.minScale = {1.f, 1.f};
        pulse.scaleEffectProps.maxScale = {1.2f, 1.2f};
        pulse.scaleEffectProps.speed = 0.01f;  // a run lasts far longer than this test
        pulse.scaleEffectProps.offsetMaxScale = 0.1f;
        pulse.scaleEffectProps.offsetSpeed = 0.001f;
        constexpr int kDrawsPerRun = 2;  // the peak offset and the speed offset

        pulse.gameObject().SetActive(true);
        h.Frames(2);
        const int afterShow = SharedDrawsSoFar(h);
        EXPECT_EQ(afterShow, c.runsAtFirstShow * kDrawsPerRun);

        pulse.SetEnabled(false);
        pulse.SetEnabled(true);
        h.Frames(1);
        // The extra 1 is the draw made by the first count. With both flags set, the first show
        // uses 4 draws and counting uses a fifth; re-enabling uses 2, so the second count is 7,
        // and 7 - 4 - 1 = 2.
        EXPECT_EQ(SharedDrawsSoFar(h) - afterShow - 1, (c.runsAfterReEnabling - c.runsAtFirstShow) * kDrawsPerRun);
    }
}

TEST(TweenyMoveTest, MoveStepsPerPhysicsStepStopsWhilePausedAndHidesItsObjectAtTheEnd) {
    Harness h;
    auto& move = MakeTween(h, "Cloud", TweenyEffectsName::MOVE);
    move.commonEffectProps.onStart = true;
    // Four units at 4 units/s make a one second move of about fifty steps, each covering 0.08
    // units.
    move.moveEffectProps = {.startPosition = {-2.f, 1.f}, .endPosition = {2.f, 1.f}, .speed = 4.f};
    engine::GameObject& cloud = move.gameObject();
    cloud.SetActive(true);
    h.Frames(1);                                        // first frame: the move starts, no physics step yet
    EXPECT_FLOAT_EQ(move.moveEffectProps.step, 0.02f);  // 4 units/s over 4 units, 0.02 s a step
    EXPECT_FLOAT_EQ(cloud.transform().localPosition().x, -2.f + 4.f * 0.02f);  // the first step is written at once

    h.Seconds(0.5f);
    const float halfway = cloud.transform().localPosition().x;
    // The tolerance of 0.2 is two and a half steps, enough for the mismatch between frames and
    // physics steps.
    EXPECT_NEAR(halfway, 0.f, 0.2f);
    h.rt().time().timeScale = 0.f;
    h.Seconds(1.f);
    EXPECT_FLOAT_EQ(cloud.transform().localPosition().x, halfway);
    h.rt().time().timeScale = 1.f;

    // Running time without the pause is now about 0.95 s, and 1.05 s after the next wait, on
    // either side of the end of the move.
    h.Seconds(0.45f);
    EXPECT_TRUE(cloud.activeSelf());
    h.Seconds(0.1f);
    EXPECT_FALSE(cloud.activeSelf());
    // Compared exactly, so the end position itself must have been written and not just the last
    // step before it.
    EXPECT_EQ(cloud.transform().localPosition(), Vec3(2.f, 1.f, 0.f));
}

TEST(TweenyMoveTest, LoopingMoveWaitsItsIntervalAndStartsAgainFromTheStart) {
    Harness h;
    auto& move = MakeTween(h, "Bird", TweenyEffectsName::MOVE);
    move.commonEffectProps = {.loop = true, .onEnable = true};
    // At 10 units/s over one unit each step covers a fifth of the way, so a leg is short compared
    // with the interval.
    move.moveEffectProps = {.startPosition = {0.f, 0.f}, .endPosition = {1.f, 0.f}, .speed = 10.f, .interval = 1.f};
    move.gameObject().SetActive(true);
    h.Seconds(0.5f);  // the leg took about 0.1 s
    EXPECT_EQ(move.transform().localPosition(), Vec3(1.f, 0.f, 0.f));
    EXPECT_TRUE(move.gameObject().activeSelf());
    // The check has to fall inside the second leg. A little later the bird would be back at the
    // end and look as if it had never restarted.
    h.Seconds(0.65f);  // 1.1 s of interval have passed: a new run began
    EXPECT_LT(move.transform().localPosition().x, 1.f);
}

// The distance is zero, so a rate of speed over distance has no finite value. The leg must still
// finish, and the scale must come out as the target and not as an invalid number.
TEST(TweenyLegTest, EqualEndsCompleteALegAfterOnePhysicsStep) {
    Harness h;
    auto& driver = h.Create("Driver").AddComponent<Driver>();
    engine::GameObject& star = h.Create("Star");
    const auto handle =
        driver.StartSequence(TweenyController::ScaleEffectFromCode(star, {2.f, 2.f}, {2.f, 2.f}, 1.f, false));
    EXPECT_EQ(StepsUntilDone(h, handle), 1u);
    ExpectScale(star, {2.f, 2.f});
}

// The loop flag here means four legs and not an endless run: out, back, out, back, which is why
// the looping case ends at the start scale.
TEST(TweenyLegTest, ScaleFromCodeEndsAtTheTargetOrAfterFourLegsBackAtTheStart) {
    struct Case {
        bool loop;
        Vec2 end;
        uint64_t legs;
    };
    for (const Case c : {Case{false, {1.5f, 1.5f}, 1}, Case{true, {1.f, 1.f}, 4}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        Harness h;
        auto& driver = h.Create("Driver").AddComponent<Driver>();
        engine::GameObject& key = h.Create("Key");
        // 0.5 units at 2.5 units/s: t grows by 0.1 a step, 11 steps to pass 1.
        const auto handle = driver.StartSequence(
            TweenyController::ScaleEffectFromCode(key, {1.f, 1.f}, {1.5f, 1.5f}, 2.5f * std::sqrt(2.f), c.loop));
        const uint64_t steps = StepsUntilDone(h, handle);
        // Ten to twelve steps a leg leave room for rounding when 0.1 is added up, so the looping
        // case may take 40 to 48.
        EXPECT_GE(steps, c.legs * 10);
        EXPECT_LE(steps, c.legs * 12);
        ExpectScale(key, c.end);
        EXPECT_EQ(key.transform().localScale().z, 0.f);  // written as (x, y) with no depth
        // Unlike a run of the component without loop, a sequence started from code leaves its
        // object shown.
        EXPECT_TRUE(key.activeSelf());
    }
}

TEST(TweenyLegTest, RotateFromCodeTurnsEachAngleToItsTarget) {
    Harness h;
    auto& driver = h.Create("Driver").AddComponent<Driver>();
    engine::GameObject& arrow = h.Create("Arrow");
    // 450 degrees a second times 0.02 s is 9 degrees a step, or ten steps for the quarter turn.
    const auto handle =
        driver.StartSequence(TweenyController::RotateEffectFromCode(arrow, {0.f, 0.f, 0.f}, {0.f, 0.f, 90.f}, 450.f));
    EXPECT_NEAR(arrow.transform().localEulerAngles().z, 9.f, 0.01f);  // the first step is written at once
    h.Frames(4);  // about 0.067 s: three physics steps of 9 degrees more
    EXPECT_NEAR(arrow.transform().localEulerAngles().z, 36.f, 0.01f);
    StepsUntilDone(h, handle);
    EXPECT_EQ(arrow.transform().localEulerAngles(), Vec3(0.f, 0.f, 90.f));
}

// Disabling stops the next run but not the current one, so the button must not freeze at a scale
// somewhere in between. Where it comes to rest depends on returnToMinScale.
TEST(TweenyScaleTest, DisablingALoopingPulseFinishesTheRunAndKeepsTheObjectShown) {
    struct Case {
        bool returnToMin;
        const char* what;
    };
    for (const Case c : {Case{true, "back to the rest scale"}, Case{false, "at the peak"}}) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto& pulse = MakeTween(h, "PlayButton", TweenyEffectsName::SCALE);
        pulse.commonEffectProps = {.loop = true, .onEnable = true};
        pulse.scaleEffectProps.minScale = {1.f, 1.f};
        pulse.scaleEffectProps.maxScale = {1.3f, 1.3f};
        pulse.scaleEffectProps.offsetMaxScale = 0.1f;
        pulse.scaleEffectProps.speed = 1.f;
        pulse.scaleEffectProps.returnToMinScale = c.returnToMin;
        pulse.scaleEffectProps.delayToReturnToMinScale = 0.2f;
        pulse.scaleEffectProps.timeToRestart = 0.3f;
        engine::GameObject& button = pulse.gameObject();
        button.SetActive(true);
        h.Seconds(0.1f);
        pulse.SetEnabled(false);  // mid-run

        // A leg to the highest possible peak of 1.4 is 0.4 times the root of 2, about 0.57 s at
        // speed 1. Two legs and the 0.2 s delay fit well within 3 s.
        h.Seconds(3.f);
        // Read only now, because the peak is drawn when a run begins; it can differ from 1.3 by up
        // to the 0.1 offset.
        const Vec2 peak = pulse.scaleEffectProps.finalMaxScale;
        EXPECT_NEAR(peak.x, 1.3f, 0.1f);
        ExpectScale(button, c.returnToMin ? Vec2{1.f, 1.f} : peak);
        EXPECT_TRUE(button.activeSelf());
        const float drawnPeak = pulse.scaleEffectProps.randomMaxScale;
        h.Seconds(2.f);
        // A new run would draw a new peak, so an unchanged value shows that nothing restarted,
        // although 2 s is far longer than the 0.3 s restart time.
        EXPECT_EQ(pulse.scaleEffectProps.randomMaxScale, drawnPeak);  // no new run began
    }
}

TEST(TweenyScaleTest, NonLoopingPulseHidesItsObjectWhenDone) {
    Harness h;
    auto& pulse = MakeTween(h, "Sparkle", TweenyEffectsName::SCALE_AND_ROTATE);
    pulse.commonEffectProps.onEnable = true;
    pulse.scaleEffectProps.minScale = {0.f, 0.f};
    pulse.scaleEffectProps.maxScale = {1.f, 1.f};
    // Each way is the root of 2 in length, about 0.2 s at this speed, so the spin is checked
    // during growth and the hiding after the return.
    pulse.scaleEffectProps.speed = 7.f;
    pulse.scaleEffectProps.returnToMinScale = true;
    pulse.rotateEffectProps = {.startQuaternion = {0.f, 0.f, 0.f}, .endQuaternion = {0.f, 0.f, 180.f}, .speed = 3600.f};
    pulse.gameObject().SetActive(true);
    h.Seconds(0.1f);
    EXPECT_GT(pulse.transform().localEulerAngles().z, 0.f);  // spinning alongside
    h.Seconds(0.5f);
    EXPECT_FALSE(pulse.gameObject().activeSelf());
    ExpectScale(pulse.gameObject(), {0.f, 0.f});
}

// The pulse decides when the object is hidden. Keeping it endless leaves the object visible, so
// the rotation can be watched going round although loop is false.
TEST(TweenyRotateTest, RotationStartsOverAndOverWhateverTheLoopFlag) {
    Harness h;
    auto& spin = MakeTween(h, "Gear", TweenyEffectsName::SCALE_AND_ROTATE);
    spin.commonEffectProps = {.loop = false, .onStart = true};
    spin.scaleEffectProps.minScale = {1.f, 1.f};
    spin.scaleEffectProps.maxScale = {1.1f, 1.1f};  // at speed 0 the pulse never ends
    spin.rotateEffectProps = {.startQuaternion = {0.f, 0.f, 0.f}, .endQuaternion = {0.f, 0.f, 90.f}, .speed = 900.f};
    spin.gameObject().SetActive(true);
    float previous = 0.f;
    int restarts = 0;
    for (int i = 0; i < 120; ++i) {
        h.Frames(1);
        const float z = spin.transform().localEulerAngles().z;
        // Within a leg the angle only grows, so a drop means that a new leg began.
        if (z < previous) ++restarts;
        previous = z;
    }
    // A leg takes about 0.14 s, which makes some fourteen restarts in two seconds; ten leaves a
    // margin.
    EXPECT_GE(restarts, 10);  // a leg of six 0.02 s steps and a frame, for two seconds
}

TEST(TweenyFadeTest, SpriteFadeTurnsTheSpriteWhiteAndStopsJustShortOfItsTarget) {
    Harness h;
    auto& driver = h.Create("Driver").AddComponent<Driver>();
    auto& bubble = h.Create("Bubble").AddComponent<engine::SpriteRenderer>();
    bubble.SetColor({1.f, 0.5f, 0.5f, 0.f});
    const auto fade = driver.StartSequence(TweenyController::FadeToSRFromCode(bubble, 1.f, 0.8f));
    StepsUntilDone(h, fade, 120);
    EXPECT_LT(bubble.color().a, 1.f);
    // One frame is 1/60 s of a 0.8 s fade, about 0.021 of alpha, so the last value written lies
    // above 0.97.
    EXPECT_GT(bubble.color().a, 0.97f);
    // Green started at 0.5, so a value of 1 shows that the tint was replaced by white and not
    // kept.
    EXPECT_FLOAT_EQ(bubble.color().g, 1.f);
}

TEST(TweenyFadeTest, FadeRunsOnRealTimeAndNeverWritesItsFinalValue) {
    Harness h;
    auto& driver = h.Create("Driver").AddComponent<Driver>();
    engine::GameObject& label = h.Create("Label");
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetColor({0.2f, 0.4f, 0.6f, 0.f});
    auto& outline = label.AddComponent<engine::ui::TextOutline>();
    outline.effectColor = {0.1f, 0.2f, 0.3f, 1.f};

    h.rt().time().timeScale = 0.f;  // fades run while the game is paused
    // Both fades start in the same frame with the same length, so waiting for the text fade is
    // enough to finish the outline as well.
    const auto textFade = driver.StartSequence(TweenyController::FadeToTFromCode(text, 1.f, 0.8f));
    const auto outlineFade = driver.StartSequence(TweenyController::FadeToOFromCode(outline, 0.f, 0.8f));
    EXPECT_EQ(text.color(), (engine::Color{1.f, 1.f, 1.f, 0.f}));  // white at once, from alpha 0
    h.Seconds(0.4f);
    // Half of 0.8 s has passed; the tolerance is a little more than one frame's change.
    EXPECT_NEAR(text.color().a, 0.5f, 0.03f);
    StepsUntilDone(h, textFade, 120);
    EXPECT_FALSE(outlineFade.IsRunning());
    EXPECT_LT(text.color().a, 1.f);
    EXPECT_GT(text.color().a, 0.97f);
    EXPECT_GT(outline.effectColor.a, 0.f);
    EXPECT_LT(outline.effectColor.a, 0.03f);
    EXPECT_FLOAT_EQ(outline.effectColor.r, 0.1f);  // the outline keeps its colour
    EXPECT_FLOAT_EQ(outline.effectColor.b, 0.3f);
}

// The name is what the roll tests compare, so the blank 4 by 4 picture behind it does not matter.
std::shared_ptr<engine::Sprite> MakeSprite(const char* name) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Image>(4, 4), 100.f);
    sprite->SetName(name);
    return sprite;
}

// Holds an image roll that is ready but hidden, so each test can fill in the image list before
// showing the object starts the roll.
class ImageRollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = h.Create("Roulette");
        object.SetActive(false);
        image = &object.AddComponent<engine::ui::Image>();
        roll = &object.AddComponent<TweenyController>();
        roll->tweenyEffectsName = TweenyEffectsName::CHANGE_IMAGES;
        roll->commonEffectProps.onEnable = true;
        auto& p = roll->changeImagesEffectProps;
        p.maxTimeToChange = 0.3f;
        p.minTimeToChange = 0.1f;
        p.decrementalTime = 0.05f;
        p.minTimeDuration = 0.2f;
        auto& audio = h.rt().System<engine::AudioSystem>();
        p.changesImagesSfx = audio.LoadClip("audio/roulette_tick.wav");
        p.changesImagesFinalSfx = audio.LoadClip("audio/roulette_final.wav");
        sound = &h.Create("SoundManager").AddComponent<SoundManager>();
        // Lets the sound manager make its channels, which are not set here. The roll's clips need
        // the effects channel, and a test reads it. The hidden roll does not start in this frame.
        h.Frames(1);
    }
    // Shows the roll and samples the displayed sprite every frame until it ends.
    std::vector<std::string> Roll() {
        roll->gameObject().SetActive(true);
        std::vector<std::string> shown;
        // The roll is over once resultBomb is set. The limit of 600 frames, ten seconds, ends the
        // loop if that never happens.
        for (int i = 0; i < 600 && !roll->changeImagesEffectProps.resultBomb; ++i) {
            // Sampled before the frame runs, so the first entry shows what activation alone put on
            // screen.
            shown.push_back(image->sprite() ? image->sprite()->name() : "<none>");
            h.Frames(1);
        }
        return shown;
    }

    Harness h;
    engine::ui::Image* image = nullptr;
    TweenyController* roll = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(ImageRollTest, RollSpeedsUpHoldsSlowsDownAndKeepsTheSpriteItStoppedOn) {
    roll->changeImagesEffectProps.images = {MakeSprite("bomb"), MakeSprite("ghost"), MakeSprite("green")};
    const std::vector<std::string> shown = Roll();
    // Intervals 0.29 0.24 0.19 0.14, 0.09 three times, 0.14 0.19 0.24 0.29, then
    // 0.34 stops it; each change waits a third of its interval: 0.69 s.
    const float seconds = static_cast<float>(shown.size()) / 60.f;
    EXPECT_GT(seconds, 0.68f);
    // A wait can end only on a frame, so each of the eleven changes may come up to a frame late.
    EXPECT_LT(seconds, 0.69f + 11.f / 60.f);
    const auto& result = roll->changeImagesEffectProps.resultBomb;
    ASSERT_TRUE(result);
    EXPECT_EQ(result, image->sprite());
    // The interval grows by 0.05 from 0.29, and 0.34 is the first value above the maximum of 0.3.
    EXPECT_NEAR(roll->changeImagesEffectProps.actualTimeToChange, 0.34f, 1e-5f);
    const auto voices = sound->sourceSfx->Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.back().clipName, "roulette_final");
    // Had a tick still been sounding, the sound manager would have played the final clip 0.15
    // quieter.
    EXPECT_FLOAT_EQ(voices.back().volume, 1.f);  // the last tick is over by then
}

// With one image there is no different sprite to change to, so the roll has to accept showing the
// same one again and still reach its end.
TEST_F(ImageRollTest, SingleImageIsShownAtEveryChange) {
    roll->changeImagesEffectProps.images = {MakeSprite("bomb")};
    const std::vector<std::string> shown = Roll();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const std::string& s) { return s == "bomb"; }));
    EXPECT_EQ(roll->changeImagesEffectProps.resultBomb->name(), "bomb");
}

TEST_F(ImageRollTest, EmptyImageListIsLoggedAndRollsNothing) {
    // Shown directly and not through Roll, which waits for a result that never comes here and
    // would run to its frame limit.
    roll->gameObject().SetActive(true);
    h.Frames(2);
    EXPECT_TRUE(h.LogContains("the image roll needs at least one image"));
    EXPECT_FALSE(roll->changeImagesEffectProps.resultBomb);
}

}  // namespace
