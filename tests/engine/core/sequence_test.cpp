// Sequences: first step inside the start call, each kind of wait, time scale 0,
// nesting, and stopping by handle, by deactivation and by destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Sequence;
using engine::testing::Harness;
namespace Wait = engine::Wait;

// Its sequences write to log as they pass each point, so a test reads the order of steps from the
// vector. The counters write through pointers instead, and the ints behind them must outlive the
// running sequence.
class Host : public Component {
public:
    std::vector<std::string> log;

    // One scaled wait and then one real wait, so a test can freeze game time during either. The
    // log size tells how far it got: 1 after the start, 2 after the scaled wait, 3 at the end.
    Sequence Steps() {
        log.push_back("first");
        co_await Wait::Seconds(1.f);
        log.push_back("scaled");
        co_await Wait::RealSeconds(1.f);
        log.push_back("real");
    }
    // Counts before it waits, so the start call itself gives 1 and n frames later the count is n +
    // 1.
    Sequence Counter(int* count) {
        for (;;) {
            ++*count;
            co_await Wait::NextFrame();
        }
    }
    // Counts the frames of each kind that pass, one wait at a time.
    Sequence FrameCounter(bool scaled, int* count) {
        for (;;) {
            // Waits before it counts, unlike Counter, so the start call adds nothing and the count
            // equals the frames passed.
            co_await (scaled ? Wait::ScaledFrame() : Wait::RealFrame());
            ++*count;
        }
    }
    Sequence Inner() {
        log.push_back("inner start");
        co_await Wait::Seconds(0.5f);
        log.push_back("inner end");
    }
    Sequence Outer() {
        log.push_back("outer start");
        co_await Inner();
        log.push_back("outer end");
    }
    // The co_return makes this a coroutine although it never waits.
    Sequence Immediate() {
        log.push_back("immediate");
        co_return;
    }
    Sequence OuterOfImmediate() {
        co_await Immediate();
        log.push_back("after immediate");
    }
    // SetActive(false) does not cut the running code short: the line after it is still logged, and
    // the sequence ends at the following co_await.
    Sequence Deactivator() {
        co_await Wait::NextFrame();
        gameObject().SetActive(false);
        log.push_back("still running until next wait");
        co_await Wait::NextFrame();
        log.push_back("never");
    }
};

TEST(SequenceTest, FirstStepRunsInsideTheStartCall) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    host.StartSequence(host.Steps());
    ASSERT_EQ(host.log, (std::vector<std::string>{"first"}));
    host.StartSequence(host.OuterOfImmediate());
    EXPECT_EQ(host.log.back(), "after immediate") << "a nested sequence without waits ends at once";
}

TEST(SequenceTest, AScaledFrameIsAFrameOfGameTimeAndARealFrameAnyFrame) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    int scaled = 0, real = 0;
    host.StartSequence(host.FrameCounter(true, &scaled));
    host.StartSequence(host.FrameCounter(false, &real));
    h.Frames(3);
    EXPECT_EQ(scaled, 3);
    EXPECT_EQ(real, 3);
    // The scaled counter stays suspended in its wait while frozen and picks up again at 4 once the
    // scale is back, so freezing delays the wait and does not cancel it.
    h.rt().time().timeScale = 0.f;
    h.Frames(4);
    EXPECT_EQ(scaled, 3) << "no game time passes while frozen";
    EXPECT_EQ(real, 7);
    h.rt().time().timeScale = 1.f;
    h.Frames(1);
    EXPECT_EQ(scaled, 4);
    EXPECT_EQ(real, 8);
}

// Steps is frozen twice, first in its scaled wait, which holds for 5 seconds, then in its real
// wait, which passes.
TEST(SequenceTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    auto handle = host.StartSequence(host.Steps());
    h.rt().time().timeScale = 0.f;
    h.Seconds(5.f);
    EXPECT_EQ(host.log.size(), 1u) << "scaled wait must not pass at time scale 0";
    h.rt().time().timeScale = 1.f;
    // Slightly more than the 1 second wait, so that the end does not hang on how the time divides
    // into frames.
    h.Seconds(1.02f);
    ASSERT_EQ(host.log.size(), 2u);
    h.rt().time().timeScale = 0.f;
    h.Seconds(1.02f);
    EXPECT_EQ(host.log.size(), 3u) << "real-time wait passes at time scale 0";
    // Nothing follows the last log entry, so the sequence has ended.
    EXPECT_FALSE(handle.IsRunning());
}

// Over one second at normal speed about 50 fixed steps run, one per 0.02 s. The tolerance of 1
// covers a step falling just outside the span.
TEST(SequenceTest, TimeScaleZeroStopsPhysicsStepsButNotFrameTicks) {
    Harness h;
    struct Ticks : Component {
        int fixed = 0, frames = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++frames; }
    };
    Ticks& t = h.Create("t").AddComponent<Ticks>();
    h.rt().time().timeScale = 0.f;
    h.Frames(30);
    EXPECT_EQ(t.fixed, 0);
    EXPECT_EQ(t.frames, 30);
    h.rt().time().timeScale = 1.f;
    h.Seconds(1.f);
    EXPECT_NEAR(t.fixed, 50, 1);
}

TEST(SequenceTest, NestedSequenceRunsToItsEndBeforeTheCallerGoesOn) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    host.StartSequence(host.Outer());
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start", "inner start"}));
    // The 0.6 s outlast the inner wait of 0.5 s. The outer sequence has no wait of its own, so
    // both end entries are there.
    h.Seconds(0.6f);
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST(SequenceTest, StopsOnDeactivationAndDestructionButNotOnDisabling) {
    Harness h;
    GameObject& o = h.Create("host");
    Host& host = o.AddComponent<Host>();
    int count = 0;
    auto handle = host.StartSequence(host.Counter(&count));
    h.Frames(3);
    // One count from the start call and three from the frames.
    EXPECT_EQ(count, 4);
    host.SetEnabled(false);
    h.Frames(3);
    EXPECT_EQ(count, 7) << "disabling the behaviour alone does not stop it";
    o.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // The stop is final: a component that wants its sequence back after reactivation has to start
    // it again.
    o.SetActive(true);
    h.Frames(3);
    EXPECT_EQ(count, 7) << "reactivation does not resume a stopped sequence";

    int other = 0;
    host.SetEnabled(true);
    auto second = host.StartSequence(host.Counter(&other));
    // Destroy takes effect later than the call, so the sequence gets one more step: 1 from the
    // start and 1 from this frame make 2.
    h.rt().Destroy(o);
    h.Frames(2);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(other, 2) << "the destroying frame still ran it once";
}

TEST(SequenceTest, DeactivatingItsOwnObjectEndsTheSequenceAtItsNextWait) {
    Harness h;
    GameObject& o = h.Create("host");
    Host& host = o.AddComponent<Host>();
    host.StartSequence(host.Deactivator());
    h.Frames(5);
    EXPECT_EQ(host.log, (std::vector<std::string>{"still running until next wait"}));
}

TEST(SequenceTest, HandleStopAndWaitForAnotherSequence) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    int count = 0;
    auto counter = host.StartSequence(host.Counter(&count));
    bool waited = false;
    // The handle and the pointer come in as parameters because a coroutine keeps its own copies of
    // them, whereas captures would stay behind in the lambda object.
    auto waiter = [](engine::SequenceHandle other, bool* flag) -> Sequence {
        co_await Wait::For(other);
        *flag = true;
    };
    host.StartSequence(waiter(counter, &waited));
    h.Frames(2);
    EXPECT_FALSE(waited);
    counter.Stop();
    h.Frames(1);
    // Read a frame after the stop and compared two frames later, so a counter that was still
    // running would show.
    const int stoppedAt = count;
    h.Frames(2);
    EXPECT_TRUE(waited);
    EXPECT_EQ(count, stoppedAt);
    counter.Stop();  // stopping an ended sequence does nothing
}

TEST(SequenceTest, UntilFixedStepEndOfFrameAndInvoke) {
    Harness h;
    Host& host = h.Create("host").AddComponent<Host>();
    bool flag = false;
    std::vector<std::string> order;
    auto seq = [](bool* f, std::vector<std::string>* out) -> Sequence {
        // The condition is asked again as frames pass. The inner lambda copies the pointer f, so
        // it sees the test's later change to flag.
        co_await Wait::Until([f] { return *f; });
        out->push_back("until");
        co_await Wait::FixedStep();
        out->push_back("fixed");
        co_await Wait::EndOfFrame();
        out->push_back("end of frame");
    };
    host.StartSequence(seq(&flag, &order));
    h.Frames(3);
    EXPECT_TRUE(order.empty());
    flag = true;
    // The frame that meets the condition gets as far as the fixed-step wait and no further; the
    // next two frames finish the rest.
    h.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"until"}));
    h.Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"until", "fixed", "end of frame"}));

    int calls = 0;
    // The delay of 0.5 s lies between the two checks, at 0.45 s and 0.55 s.
    host.Invoke([&calls] { ++calls; }, 0.5f);
    h.Seconds(0.45f);
    EXPECT_EQ(calls, 0);
    h.Seconds(0.1f);
    EXPECT_EQ(calls, 1);
}

// Steps still writes to the log of maker, whose method it is, but its life hangs on the component
// that started it.
TEST(SequenceTest, SequenceMadeByOneObjectRunsOwnedByAnother) {
    Harness h;
    Host& maker = h.Create("maker").AddComponent<Host>();
    Host& runner = h.Create("runner").AddComponent<Host>();
    auto handle = runner.StartSequence(maker.Steps());
    runner.gameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning()) << "the runner owns it";
}

// Not even the first step runs, hence the empty log. The caller still gets a handle it can ask,
// and the message names the object.
TEST(SequenceTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
    Harness h;
    GameObject& o = h.Create("sleeper");
    Host& host = o.AddComponent<Host>();
    o.SetActive(false);
    auto handle = host.StartSequence(host.Steps());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(h.LogContains("sleeper"));
}

}  // namespace
