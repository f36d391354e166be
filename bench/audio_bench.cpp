// The limiter at the end of the mix runs on the audio thread for every
// pass: its cost per pass of 512 frames, on a quiet mix (the gain stays at
// one) and on piled-up blasts (the gain rides down and back).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"

namespace {

constexpr int kRate = 22050;
constexpr size_t kPass = 512;

void LimitPasses(benchmark::State& state, float amplitude) {
    engine::MixLimiter limiter(kRate, 1, engine::AudioSystem::kMixSettings);
    std::vector<float> signal(kPass * 64);
    for (size_t i = 0; i < signal.size(); ++i) {
        // A decaying burst every 16 passes, like repeated blasts.
        const float t = static_cast<float>(i % (kPass * 16)) / kRate;
        signal[i] =
            amplitude * std::exp(-4.f * t) * std::sin(2.f * 3.14159265f * 110.f * static_cast<float>(i) / kRate);
    }
    std::vector<float> pass(kPass);
    size_t at = 0;
    for (auto _ : state) {
        std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(at), kPass, pass.begin());
        limiter.Process(pass);
        benchmark::DoNotOptimize(pass.data());
        at = (at + kPass) % signal.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPass));
}

void BM_MixLimiterQuiet(benchmark::State& state) { LimitPasses(state, 0.05f); }
void BM_MixLimiterPiledUpBlasts(benchmark::State& state) { LimitPasses(state, 2.f); }
BENCHMARK(BM_MixLimiterQuiet);
BENCHMARK(BM_MixLimiterPiledUpBlasts);

}  // namespace
