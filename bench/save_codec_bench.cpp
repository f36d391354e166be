// Cost of a save and a load with a large progress record (600 won levels):
// encoding alone, decoding alone, and the whole store-then-load through a
// file on disk. Goal: the whole round trip well under 1 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "state/save/SaveCodec.h"
#include "state/save/SaveFile.h"

namespace {

zb::DatosAGuardar LargeSave() {
    zb::DatosAGuardar data;
    for (int32_t i = 0; i < 600; ++i) {
        data.levels.Add({1 + i / 20, 1 + i % 20, 1 + i % 3, 90000 + i});
        data.totalScore += 90000 + i;
    }
    for (int32_t world = 1; world <= 30; ++world) {
        data.keyLevelsUnlocked.Add({world, 17, 0, 0});
    }
    data.lastConnection = zb::DotNetDateTime::FromCalendar({2026, 12, 22, 0, 0, 0}).value();
    return data;
}

void BM_EncodeSave(benchmark::State& state) {
    const zb::DatosAGuardar data = LargeSave();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zb::EncodeSave(data));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(zb::EncodeSave(data).size()));
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    const std::vector<uint8_t> bytes = zb::EncodeSave(LargeSave());
    for (auto _ : state) {
        auto decoded = zb::DecodeSave(bytes);
        if (!decoded.ok()) {
            state.SkipWithError(decoded.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSave);

// A save (encode, write a temporary file, replace) followed by a load (read,
// decode), as the game does at start-up.
void BM_StoreThenLoadSaveFile(benchmark::State& state) {
    const zb::DatosAGuardar data = LargeSave();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zb-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "datos.dat";
    for (auto _ : state) {
        const zb::SaveStatus stored = zb::StoreSaveFile(path, data);
        auto loaded = zb::LoadSaveFile(path);
        if (!stored.ok() || !loaded.ok()) {
            state.SkipWithError(stored.ok() ? loaded.error().c_str() : stored.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreThenLoadSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
