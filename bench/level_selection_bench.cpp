// The level selection's first frame: building the scene (three worlds, the
// playground, the canvas) on the levels panel of a world of 60 levels, and
// its first frame (start-up of every behaviour, layout; drawn into the
// headless surface or not drawn). The goal is 100 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/LongLivedObjects.h"
#include "state/EstadoJuego.h"
#include "tests/state/StateFields.h"

namespace {

void LevelSelectionFirstFrame(benchmark::State& state) {
    engine::RuntimeOptions options = bench::QuietRuntime();
    options.assetRoot = ZB_ASSET_ROOT;
    options.headless = true;
    options.createDisplay = state.range(0) != 0;
    engine::Runtime rt(options);
    zb::RegisterGame(rt);
    zb::EnsureLongLivedObjects(rt);
    rt.scenes().Register("Empty", [](engine::Runtime&) {});
    zb::EstadoJuego& game = *zb::EstadoJuego::estadoJuego();
    std::vector<engine::Template> levels;
    for (int i = 1; i <= 60; ++i) {
        engine::Template t;
        t.name = "Level-1-" + std::to_string(i);
        levels.push_back(t);
    }
    zb::StateFields(game).resourceLevels = levels;
    game.ChooseWorld(1);
    // The long-lived objects' own first frame is not the scene's.
    rt.Step();
    for (auto _ : state) {
        state.PauseTiming();
        rt.scenes().LoadScene("Empty");
        state.ResumeTiming();
        rt.scenes().LoadScene("LevelSelection");
        zb::StartOnLevelsPanel(rt);
        rt.Step();
    }
}
BENCHMARK(LevelSelectionFirstFrame)->Arg(0)->Arg(1)->ArgName("drawn")->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
