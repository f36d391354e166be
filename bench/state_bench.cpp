// The game state's save followed by a load (EstadoJuego::Guardar then
// EstadoJuego::Cargar, which itself saves once more through the language
// detection and copies the level templates) with 600 level records, on a
// data folder in the temporary directory and the build's own asset root.
// Goal: under 1 ms per Guardar + Cargar.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "state/EstadoJuego.h"
#include "tests/state/StateFields.h"

namespace {

void BM_GuardarThenCargar(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zb-state-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        engine::RuntimeOptions options;
        options.dataFolder = data;
        options.assetRoot = ZB_ASSET_ROOT;
        options.echoLog = false;
        options.language = "en";
        engine::Runtime runtime(options);
        zb::EstadoJuego& estado = runtime.CreateObject("EstadoJuego").AddComponent<zb::EstadoJuego>();
        const auto records = static_cast<int32_t>(state.range(0));
        for (int32_t i = 0; i < records; ++i) {
            zb::StateFields(estado).levels.Add({1 + i / 20, 1 + i % 20, 1 + i % 3, 90000 + i});
            zb::StateFields(estado).totalScore += 90000 + i;
        }
        for (int32_t world = 1; world <= 30; ++world) zb::StateFields(estado).keyLevelsUnlocked.Add({world, 17, 0, 0});
        estado.Guardar();

        for (auto _ : state) {
            estado.Guardar();
            estado.Cargar();
            benchmark::DoNotOptimize(estado.levels.size());
        }
        if (estado.levels.size() != static_cast<size_t>(records)) state.SkipWithError("the load lost records");
        state.counters["levelTemplates"] = static_cast<double>(estado.resourceLevels.size());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GuardarThenCargar)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
