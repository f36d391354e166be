// One frame of engine overhead with 1,000 ticking behaviours and 200 waiting
// sequences, in deterministic time and without drawing.

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "engine/core/Runtime.h"

namespace {

class Ticker : public engine::Component {
public:
    // With LateUpdate halving after this adds one, the value runs 0.5, 0.75, 0.875 and nears 1, so
    // it stays bounded however many frames run.
    void Update() override { value += 1.f; }
    void LateUpdate() override { value *= 0.5f; }
    float value = 0.f;
};

class Waiter : public engine::Component {
public:
    void Start() override {
        // One sequence of each kind, so 100 waiters give 100 timed waits and 100 that resume every
        // frame.
        for (int i = 0; i < 2; ++i) StartSequence(Loop(i));
    }
    engine::Sequence Loop(int kind) {
        // Never ends; both branches must suspend, or the frame would hang here.
        for (;;) {
            if (kind == 0) {
                co_await engine::Wait::Seconds(0.25f);
            } else {
                co_await engine::Wait::NextFrame();
            }
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    for (int i = 0; i < 1000; ++i) rt.CreateObject("ticker").AddComponent<Ticker>();
    for (int i = 0; i < 100; ++i) rt.CreateObject("waiter").AddComponent<Waiter>();
    // Untimed, so first-frame work stays out of the measurement.
    rt.Step();
    for (auto _ : state) rt.Step();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
