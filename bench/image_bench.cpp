// Cost of one blast on the ground picture: erasing a disc of pixels and
// rebuilding the outline mesh the sprite and its effects walk afterwards.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Outline.h"

namespace {

using engine::Color32;
using engine::Image;

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
// A disc of this radius covers about 4,500 pixels (pi * 38 * 38), under one percent of the
// picture's 524,288.
constexpr int kBlastRadius = 38;
constexpr float kPixelsPerUnit = 50.f;
constexpr Color32 kGround{120, 90, 60, 255};

// Same size and colour as the intact ground, with its craters cut by the same EraseDisc the timed
// loops call, so the two outline benchmarks differ in the ground's shape and in where the blast
// lands.
Image CrateredGround() {
    return bench::CrateredGround(kWidth, kHeight, kGround,
                                 [](Image& image, int x, int y, int r) { bench::EraseDisc(image, x, y, r); });
}

void BM_EraseDiscAndRebuildOutline(benchmark::State& state) {
    const Image intact(kWidth, kHeight, kGround);
    Image ground = intact.Copy();
    std::size_t vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the full picture back outside the timed part. Without it, each pass after the first
        // would erase a disc that is already empty and outline a ground that no longer changes.
        ground.SetPixels(intact.GetPixels());
        state.ResumeTiming();

        bench::EraseDisc(ground, kWidth / 2, kHeight / 2, kBlastRadius);
        const engine::OutlineMesh mesh = engine::BuildOutlineMesh(ground, {0.5f, 0.5f}, kPixelsPerUnit);
        // Declared outside the loop because each mesh dies with its iteration; the counter reports
        // the last one built.
        vertices = mesh.vertices.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_EraseDiscAndRebuildOutline)->Unit(benchmark::kMillisecond);

void BM_EraseDiscOnCrateredGroundAndRebuildOutline(benchmark::State& state) {
    const Image cratered = CrateredGround();
    Image ground = cratered.Copy();
    std::size_t vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ground.SetPixels(cratered.GetPixels());
        state.ResumeTiming();

        // Integer division puts the centre at (341, 170), so the disc spans x 303 to 379 and y 132
        // to 208, well inside the picture.
        bench::EraseDisc(ground, kWidth / 3, kHeight / 3, kBlastRadius);
        const engine::OutlineMesh mesh = engine::BuildOutlineMesh(ground, {0.5f, 0.5f}, kPixelsPerUnit);
        vertices = mesh.vertices.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_EraseDiscOnCrateredGroundAndRebuildOutline)->Unit(benchmark::kMillisecond);

// The carving half of BM_EraseDiscAndRebuildOutline on its own; the difference between the two is
// roughly the outline's share. Mind the units when subtracting: this one reports microseconds, the
// other milliseconds.
void BM_EraseDisc(benchmark::State& state) {
    const Image intact(kWidth, kHeight, kGround);
    Image ground = intact.Copy();
    for (auto _ : state) {
        state.PauseTiming();
        ground.SetPixels(intact.GetPixels());
        state.ResumeTiming();

        bench::EraseDisc(ground, kWidth / 2, kHeight / 2, kBlastRadius);
        benchmark::DoNotOptimize(ground.GetPixels().data());
    }
}
BENCHMARK(BM_EraseDisc)->Unit(benchmark::kMicrosecond);

}  // namespace
