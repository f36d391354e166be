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
constexpr int kBlastRadius = 38;
constexpr float kPixelsPerUnit = 50.f;
constexpr Color32 kGround{120, 90, 60, 255};

// A ground with a hundred earlier blasts, placed by a fixed linear
// congruential sequence so every run sees the same picture.
Image CrateredGround() {
    Image image(kWidth, kHeight, kGround);
    std::uint32_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int blast = 0; blast < 100; ++blast) bench::EraseDisc(image, next(kWidth), next(kHeight), 12 + next(30));
    return image;
}

void BM_EraseDiscAndRebuildOutline(benchmark::State& state) {
    const Image intact(kWidth, kHeight, kGround);
    Image ground = intact.Copy();
    std::size_t vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ground.SetPixels(intact.GetPixels());
        state.ResumeTiming();

        bench::EraseDisc(ground, kWidth / 2, kHeight / 2, kBlastRadius);
        const engine::OutlineMesh mesh = engine::BuildOutlineMesh(ground, {0.5f, 0.5f}, kPixelsPerUnit);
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

        bench::EraseDisc(ground, kWidth / 3, kHeight / 3, kBlastRadius);
        const engine::OutlineMesh mesh = engine::BuildOutlineMesh(ground, {0.5f, 0.5f}, kPixelsPerUnit);
        vertices = mesh.vertices.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_EraseDiscOnCrateredGroundAndRebuildOutline)->Unit(benchmark::kMillisecond);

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
