// Posting one notification to N observers, each on an object with three
// behaviours of which two answer it (the shape of a level's bombs and their
// helpers), and a pulse of 50 tween legs stepping for one frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchSupport.h"
#include "engine/core/Runtime.h"
#include "support/NotificationCenter.h"
#include "support/NotificationReceiver.h"
#include "support/TweenyController.h"

namespace {

class Counter : public engine::Component, public zb::NotificationReceiver<Counter> {
public:
    void BombExplodes(const zb::Notification&) { ++count; }
    // Pairs each notification name with the member to call. Both names lead to the same method, so
    // count does not tell them apart.
    static constexpr zb::NotificationHandler<Counter> kNotificationHandlers[] = {
        {"IsBombOnTheHook", &Counter::BombExplodes},
        {"BombExplodes", &Counter::BombExplodes},
    };
    int count = 0;
};

// Has no handler table, so it stands for the behaviour that does not answer; it also serves as the
// sender of the posts.
class Bystander : public engine::Component {};

void BM_PostNotification(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    auto& hub = zb::NotificationCenter::DefaultCenter();
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::GameObject& o = rt.CreateObject("Bomb");
        auto& first = o.AddComponent<Counter>();
        o.AddComponent<Bystander>();
        o.AddComponent<Counter>();
        // Only the first Counter is registered, which keeps it at one observer per object: an
        // argument of 1000 means 1000 observers on 3000 behaviours.
        hub.AddObserver(first, "BombExplodes");
    }
    auto& poster = rt.CreateObject("GameController").AddComponent<Bystander>();
    for (auto _ : state) hub.PostNotification(poster, "BombExplodes");
    // Items are observers, not behaviours: 10 posts to 100 observers count as 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostNotification)->Arg(10)->Arg(100)->Arg(1000);

class Looper : public engine::Component {
public:
    void Start() override { StartSequence(Pulse()); }
    engine::Sequence Pulse() {
        // Awaits one scale effect after another without end, so the sequence never finishes and
        // there is tween work left however many frames the benchmark runs.
        for (;;) co_await zb::TweenyController::ScaleEffectFromCode(gameObject(), {1.f, 1.f}, {1.2f, 1.2f}, 0.5f, true);
    }
};

void BM_FiftyTweenLegsOneFrame(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    for (int i = 0; i < 50; ++i) rt.CreateObject("Star").AddComponent<Looper>();
    // An untimed frame in which the Loopers' Start runs and launches their sequences, so the loop
    // below measures running tweens and not start-up.
    rt.Step();
    // One iteration is a whole frame with all 50 Loopers, so the reported time is not per tween.
    for (auto _ : state) rt.Step();
}
BENCHMARK(BM_FiftyTweenLegsOneFrame);

}  // namespace
