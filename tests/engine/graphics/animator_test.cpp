// Animators: keyframed states, transitions, playing by name, enabling.

#include <gtest/gtest.h>

#include "engine/graphics/Animator.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// One second of even movement from x = 0 to toX, so x is toX times the state's time and tests can
// work out any pose. The empty path means the animator's own object. No length is set, so the last
// key at 1 s ends the state.
AnimatorState Slide(std::string name, float toX, bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.loop = loop;
    s.tracks.push_back(AnimationTrack::Position("", {{0.f, {0.f, 0.f}}, {1.f, {toX, 0.f}}}));
    return s;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : object(h.Create("Bomb")), animator(object.AddComponent<Animator>()) {}
    float x() const { return object.transform().localPosition().x; }

    // Has to stay above the two references: members are initialised in the order they are
    // declared, and both are made through the harness.
    testing::Harness h;
    GameObject& object;
    Animator& animator;
};

// The keys are given out of order and sorted before the first Evaluate. Between keys the value
// moves evenly: 1.5 s is halfway from (2, 2) to (10, 0), which gives (6, 1). Before the first key
// and after the last, the nearest key's value holds.
TEST(AnimationTrackTest, ValuesAreInterpolatedBetweenKeysAndHeldOutside) {
    AnimationTrack track = AnimationTrack::Position("", {{2.f, {10.f, 0.f}}, {0.f, {0.f, 4.f}}, {1.f, {2.f, 2.f}}});
    track.SortKeys();
    struct Case {
        float time;
        Vec3 expected;
    };
    const Case cases[] = {
        {-1.f, {0.f, 4.f}}, {0.f, {0.f, 4.f}},  {0.5f, {1.f, 3.f}}, {1.f, {2.f, 2.f}},
        {1.5f, {6.f, 1.f}}, {2.f, {10.f, 0.f}}, {9.f, {10.f, 0.f}},
    };
    for (const Case& c : cases) {
        const Vec3 v = track.Evaluate(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << "t=" << c.time;
    }
    EXPECT_EQ(AnimationTrack{}.Evaluate(1.f), Vec3{}) << "no keys, no crash";
}

TEST_F(AnimatorTest, LoopingStateWrapsAndEndingStateHoldsItsLastPose) {
    animator.AddState(Slide("Idle", 2.f, true));
    animator.AddState(Slide("Once", 4.f, false));
    // No Play was called: the state added first is the current one.
    animator.Advance(0.5f);
    EXPECT_NEAR(x(), 1.f, 1e-5f);
    // 0.5 and 0.75 make 1.25 s, which wraps to 0.25 s, and 0.25 of the way to 2 is 0.5.
    animator.Advance(0.75f);
    EXPECT_NEAR(x(), 0.5f, 1e-5f) << "1.25 s into a 1 s loop";
    EXPECT_FALSE(animator.stateFinished());

    animator.Play("Once");
    EXPECT_NEAR(x(), 0.f, 1e-5f) << "Play shows the first pose at once";
    // Far past the 1 s length, yet x stays at the last key's 4 because this state does not loop.
    animator.Advance(3.f);
    EXPECT_NEAR(x(), 4.f, 1e-5f);
    EXPECT_TRUE(animator.stateFinished());
    EXPECT_EQ(animator.currentState(), "Once");
}

TEST_F(AnimatorTest, BooleanParameterFiresItsTransition) {
    animator.AddState(Slide("Idle", 1.f, true));
    AnimatorState explode;
    explode.name = "Explode";
    explode.loop = false;
    explode.tracks.push_back(AnimationTrack::Scale("", {{0.f, {1.f, 1.f, 1.f}}, {0.5f, {3.f, 3.f, 1.f}}}));
    animator.AddState(explode);
    // An empty from matches any current state. Adding the transition also makes the parameter
    // known, since SetBool works below without an AddParameter call.
    animator.AddTransition({.from = "", .to = "Explode", .parameter = "Explode"});

    h.Frames(10);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetBool("Explode", true);
    EXPECT_TRUE(animator.GetBool("Explode"));
    h.Frames(1);
    EXPECT_EQ(animator.currentState(), "Explode");
    // Twice the state's 0.5 s length, with the parameter still true. If the transition kept
    // firing, the state would start over and the scale would not settle at 3.
    h.Seconds(1.f);
    EXPECT_EQ(animator.currentState(), "Explode") << "an any-state transition does not restart its own target";
    EXPECT_NEAR(object.transform().localScale().x, 3.f, 1e-5f);

    animator.SetBool("Missing", true);
    EXPECT_TRUE(h.LogContains("has no parameter 'Missing'"));
}

TEST_F(AnimatorTest, TransitionAtTheEndWaitsForTheStateToFinish) {
    animator.AddState(Slide("Show", 1.f, false));
    animator.AddState(Slide("Hide", -1.f, false));
    // Needs both the parameter and the end of the state. The parameter is true from the start, so
    // at 0.5 s just the end is lacking; 1.1 s is past the 1 s length and the change happens.
    animator.AddTransition({.from = "Show", .to = "Hide", .parameter = "Close", .value = true, .atEnd = true});
    animator.SetBool("Close", true);
    animator.Advance(0.5f);
    EXPECT_EQ(animator.currentState(), "Show");
    animator.Advance(0.6f);
    EXPECT_EQ(animator.currentState(), "Hide");
}

TEST_F(AnimatorTest, PlayByNameAndUnknownStates) {
    animator.AddState(Slide("PurpleOff", 0.f, true));
    animator.AddState(Slide("PurpleON", 5.f, false));
    animator.Play("PurpleON");
    EXPECT_EQ(animator.currentState(), "PurpleON");
    // An unknown name is logged and the current state stays.
    animator.Play("Nope");
    EXPECT_EQ(animator.currentState(), "PurpleON");
    EXPECT_TRUE(h.LogContains("has no state 'Nope'"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndEnablingStartsOver) {
    animator.AddState(Slide("Idle", 2.f, true));
    animator.AddState(Slide("Pop", 8.f, false));
    animator.AddParameter("Explode", false);
    h.Seconds(0.5f);
    animator.SetBool("Explode", true);
    animator.SetEnabled(false);
    // Kept for an exact comparison, because no pose at all may be applied while the animator is
    // disabled.
    const float held = x();
    h.Seconds(0.3f);
    EXPECT_EQ(x(), held) << "a disabled animator does not move its object";

    // Enabling goes back to the first state at time 0 and resets the parameters, so values set
    // before or during the pause do not carry over.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_NEAR(animator.stateTime(), 0.f, 1e-6f);
    EXPECT_FALSE(animator.GetBool("Explode")) << "parameters back to their defaults";

    animator.SetEnabled(false);
    // The exception to starting over: a state asked for while disabled takes the place of the
    // first one.
    animator.Play("Pop");
    animator.SetEnabled(true);
    EXPECT_EQ(animator.currentState(), "Pop") << "a play asked for while disabled is kept";
}

TEST_F(AnimatorTest, RunsInScaledTimeByDefault) {
    EXPECT_EQ(animator.updateMode(), Animator::UpdateMode::Scaled);
    animator.AddState(Slide("Idle", 10.f, false));
    h.rt().time().timeScale = 0.5f;
    h.Seconds(1.f);
    // One second at half speed is 0.5 s of game time, at 10 units per second. The tolerance of 0.2
    // units stands for 0.02 s of frame rounding.
    EXPECT_NEAR(x(), 5.f, 0.2f);
}

TEST_F(AnimatorTest, UpdateModeDecidesWhetherItPlaysAtTimeScaleZero) {
    struct Case {
        Animator::UpdateMode mode;
        float expectedX;  // after half a real second, frozen from the start
    };
    const Case cases[] = {{Animator::UpdateMode::Scaled, 0.f}, {Animator::UpdateMode::Unscaled, 5.f}};
    for (const Case& c : cases) {
        GameObject& o = h.Create("Pulse");
        auto& a = o.AddComponent<Animator>();
        a.SetUpdateMode(c.mode);
        a.AddState(Slide("Idle", 10.f, false));
        h.rt().time().timeScale = 0.f;
        h.Seconds(0.5f);
        EXPECT_NEAR(o.transform().localPosition().x, c.expectedX, 0.2f)
            << (c.mode == Animator::UpdateMode::Scaled ? "scaled" : "unscaled");
        // Switching the mode while playing carries on from the same pose.
        a.SetUpdateMode(Animator::UpdateMode::Unscaled);
        h.Seconds(0.25f);
        // A quarter of a second at 10 units per second adds 2.5 in both cases: 0 becomes 2.5 and 5
        // becomes 7.5. Both stay below the end at 10, where the pose would hold and hide a jump.
        EXPECT_NEAR(o.transform().localPosition().x, c.expectedX + 2.5f, 0.2f);
        h.rt().time().timeScale = 1.f;
    }
}

// One state drives several targets, each found by a path of child names below the animator's
// object, with a slash between levels.
TEST_F(AnimatorTest, TracksDriveChildrenSpritesRotationAndAlpha) {
    GameObject& body = h.Create("Body", &object);
    GameObject& eyes = h.Create("Eyes", &body);
    SpriteRenderer& bodySprite = body.AddComponent<SpriteRenderer>();
    GameObject& label = h.Create("Label", &object);  // no sprite renderer: reached through a setter
    // Starts outside the range of alpha, so a setter that was never called would show.
    float labelAlpha = -1.f;
    // Returning false says that the object is not this setter's concern; true says the alpha was
    // taken.
    h.rt().System<GraphicsSystem>().AddAlphaSetter([&](GameObject& o, float a) {
        if (&o != &label) return false;
        labelAlpha = a;
        return true;
    });

    const auto closed = Sprite::Create(std::make_shared<Image>(4, 4), 4.f);
    const auto open = Sprite::Create(std::make_shared<Image>(8, 8), 4.f);
    AnimatorState blink;
    blink.name = "Blink";
    blink.tracks.push_back(AnimationTrack::Sprites("Body", {{0.f, open}, {0.5f, closed}}));
    blink.tracks.push_back(AnimationTrack::Rotation("Body/Eyes", {{0.f, 0.f}, {1.f, 90.f}}));
    blink.tracks.push_back(AnimationTrack::Alpha("Body", {{0.f, 1.f}, {1.f, 0.f}}));
    blink.tracks.push_back(AnimationTrack::Alpha("Label", {{0.f, 0.f}, {1.f, 1.f}}));
    blink.tracks.push_back(AnimationTrack::Position("Gone", {{0.f, {1.f, 1.f}}}));
    blink.length = 1.f;
    blink.loop = false;
    animator.AddState(blink);
    // Enabling again starts the state over and applies its pose at time 0, so the open sprite
    // shows before any Advance.
    animator.SetEnabled(false);
    animator.SetEnabled(true);

    EXPECT_EQ(bodySprite.sprite(), open);
    // At 0.75 s the number tracks are three quarters through: 67.5 of 90 degrees, alpha down to
    // 0.25 on the body and up to 0.75 on the label. Sprites are not blended: the last key passed,
    // at 0.5 s, decides.
    animator.Advance(0.75f);
    EXPECT_EQ(bodySprite.sprite(), closed);
    EXPECT_NEAR(eyes.transform().localRotation(), 67.5f, 1e-4f);
    EXPECT_NEAR(bodySprite.color().a, 0.25f, 1e-5f);
    EXPECT_NEAR(labelAlpha, 0.75f, 1e-5f);
    // The pose has been applied more than once by now, so a report for each application would give
    // a higher count.
    EXPECT_EQ(h.LogCount("finds no child 'Gone'"), 1u) << "a missing target is reported once";
}

// The 0.6 s cover the whole way up and down: the peak comes at 0.3 s and the start size again at
// 0.6 s. Another 0.15 s is halfway up the second round, hence 1.125.
TEST_F(AnimatorTest, PulseGrowsAndShrinksInALoop) {
    animator.AddState(AnimatorState::Pulse("NewBest", {1.f, 1.f}, {1.25f, 1.25f}, 0.6f));
    animator.Advance(0.3f);
    EXPECT_NEAR(object.transform().localScale().x, 1.25f, 1e-5f);
    animator.Advance(0.3f);
    EXPECT_NEAR(object.transform().localScale().y, 1.f, 1e-5f);
    animator.Advance(0.15f);
    EXPECT_NEAR(object.transform().localScale().x, 1.125f, 1e-4f);
}

}  // namespace
}  // namespace engine
