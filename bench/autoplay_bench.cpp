// How long the autoplay player takes to solve a level, and how fast the
// level scene runs headless with drawing on and off.

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/ScratchFolder.h"
#include "scenes/AutoplayCommands.h"

namespace {

void BM_AutoplaySolveLevel(benchmark::State& state) {
    zb::AutoplaySettings settings;
    settings.replay.assetRoot = ZB_ASSET_ROOT;
    const int32_t level = static_cast<int32_t>(state.range(0));
    int32_t percent = 0;
    for (auto _ : state) {
        const zb::LevelReport report = zb::AutoplayPlayer(zb::OpenLevel, settings).Solve(1, level);
        percent = report.percent;
        benchmark::DoNotOptimize(percent);
    }
    state.counters["percent"] = percent;
}
// Levels 1-1 (6 bombs) and 1-14 (5 bombs) with the full search, candidates
// tried in copies of the running level.
BENCHMARK(BM_AutoplaySolveLevel)->Arg(1)->Arg(14)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The trial levels of the powers (9-1 green, 9-2 purple, 9-3 ghost): each
// special bomb adds its moves to the candidates of its shots. Run it on two
// cores (taskset -c 0,1) for the figure a 2-core machine sees.
void BM_AutoplaySolvePowerLevel(benchmark::State& state) {
    zb::AutoplaySettings settings;
    settings.replay.assetRoot = ZB_ASSET_ROOT;
    const int32_t level = static_cast<int32_t>(state.range(0));
    zb::LevelReport report;
    for (auto _ : state) {
        report = zb::AutoplayPlayer(zb::OpenLevel, settings).Solve(9, level);
        benchmark::DoNotOptimize(report.percent);
    }
    state.counters["percent"] = report.percent;
    state.counters["replays"] = report.replays;
}
BENCHMARK(BM_AutoplaySolvePowerLevel)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Level 1-14 with a coarser grid, every candidate replayed from the start.
void BM_AutoplaySolveByReplays(benchmark::State& state) {
    zb::AutoplaySettings settings;
    settings.replay.assetRoot = ZB_ASSET_ROOT;
    settings.branch = false;
    settings.grid.angleSteps = 6;
    settings.grid.reachSteps = 3;
    settings.grid.refineRounds = 1;
    for (auto _ : state) {
        const zb::LevelReport report = zb::AutoplayPlayer(zb::OpenLevel, settings).Solve(1, 14);
        benchmark::DoNotOptimize(report.percent);
    }
}
BENCHMARK(BM_AutoplaySolveByReplays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One frame of the level scene of 1-5 after its loading overlay, with the
// offscreen surface drawn (1) or without a display (0); items per second
// are frames per second.
void BM_LevelSceneFrame(benchmark::State& state) {
    const zb::ScratchFolder data;
    engine::RuntimeOptions options;
    options.deterministic = true;
    options.headless = true;
    options.createDisplay = state.range(0) != 0;
    options.seed = 12345;
    options.assetRoot = ZB_ASSET_ROOT;
    options.dataFolder = data.path();
    options.language = "en";
    options.echoLog = false;
    engine::Runtime runtime(options);
    zb::OpenLevel(runtime, 1, 5);
    runtime.StepFrames(240);
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    runtime.Shutdown();
}
BENCHMARK(BM_LevelSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
