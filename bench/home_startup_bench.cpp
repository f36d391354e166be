// Start-up to the first interactive frame of the home scene: a new runtime,
// the game registered, the long-lived objects made (save file, music,
// sign-in, reminders), the home scene loaded and its first frame run (its
// behaviours started, its buttons live), drawn into an offscreen surface or,
// with a display, a window. The daily key check's request is only sent in
// that frame (the committed server address refuses at once).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "frontend/HomeController.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "support/SceneNames.h"

namespace {

void StartUpToFirstHomeFrame(benchmark::State& state, bool window) {
    if (window && !engine::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        engine::RuntimeOptions options = bench::QuietRuntime();
        options.assetRoot = ZB_ASSET_ROOT;
        options.createDisplay = true;
        options.headless = !window;
        options.dataFolder = std::filesystem::temp_directory_path() / ("zb-bench-startup-" + std::to_string(::getpid()));
        auto owned = std::make_unique<engine::Runtime>(options);
        engine::Runtime& runtime = *owned;
        zb::RegisterGame(runtime);
        zb::EnsureLongLivedObjects(runtime);
        runtime.scenes().LoadScene(zb::scene_names::kHome);
        runtime.Step();  // the long-lived objects start; the home is built at the frame's end
        runtime.Step();  // the home's first frame
        if (!runtime.FindObjectOfType<zb::HomeController>()) state.SkipWithError("the home scene did not open");
        state.PauseTiming();
        runtime.Shutdown();
        owned.reset();
        state.ResumeTiming();
    }
}

void BM_StartUpToFirstHomeFrameHeadless(benchmark::State& state) { StartUpToFirstHomeFrame(state, false); }
void BM_StartUpToFirstHomeFrameWindow(benchmark::State& state) { StartUpToFirstHomeFrame(state, true); }

}  // namespace

BENCHMARK(BM_StartUpToFirstHomeFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpToFirstHomeFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
