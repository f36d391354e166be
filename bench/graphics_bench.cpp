// Drawing costs: one blast on the ground picture including its texture
// upload, and one whole frame of a busy scene on the headless renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/app/Display.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture.h"

namespace {

using namespace engine;

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
constexpr int kBlastRadius = 38;
constexpr float kPixelsPerUnit = 50.f;

RuntimeOptions HeadlessDrawing() {
    RuntimeOptions o;
    o.seed = 7;
    o.createDisplay = true;
    o.headless = true;
    o.echoLog = false;
    o.assetRoot = ZB_ASSET_ROOT;
    return o;
}

// A ground island: opaque inside a wobbly ellipse, a soft rim of alpha
// below the opaque threshold, transparent sky around it.
Image Island() {
    Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (x - kWidth * 0.5f) / (kWidth * 0.46f);
            const float dy = (y - kHeight * 0.45f) / (kHeight * 0.4f);
            const float angle = std::atan2(dy, dx);
            const float edge = 1.f + 0.08f * std::sin(5.f * angle) + 0.04f * std::sin(17.f * angle);
            const float d = std::sqrt(dx * dx + dy * dy) / edge;
            if (d < 1.f) {
                image.SetPixel(x, y, {static_cast<uint8_t>(100 + (x * 7 + y * 3) % 60), 80, 50, 255});
            } else if (d < 1.02f) {
                image.SetPixel(x, y, {100, 80, 50, 30});
            }
        }
    }
    return image;
}

// One blast as the ground takes it: carve the disc, send the changed
// rectangle to the renderer, make the new sprite and its outline mesh.
void BM_BlastUploadAndOutline(benchmark::State& state) {
    Runtime rt(HeadlessDrawing());
    GraphicsSystem& graphics = rt.System<GraphicsSystem>();
    const Image intact = Island();
    auto ground = std::make_shared<Image>(intact.Copy());
    Texture* texture = graphics.TextureFor(ground);
    if (!texture) {
        state.SkipWithError("no headless renderer");
        return;
    }
    std::size_t vertices = 0;
    int blast = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ground->SetPixels(intact.GetPixels());
        texture->UploadAll(*ground);
        // Blasts along the rim, where the outline changes most.
        const int cx = kWidth / 2 + static_cast<int>(std::cos(blast * 0.7f) * kWidth * 0.42f);
        const int cy = kHeight * 45 / 100 + static_cast<int>(std::sin(blast * 0.7f) * kHeight * 0.36f);
        ++blast;
        state.ResumeTiming();

        bench::EraseDisc(*ground, cx, cy, kBlastRadius);
        graphics.TextureFor(ground);  // sends the changed rectangle only
        const auto sprite = Sprite::Create(ground, kPixelsPerUnit);
        vertices = sprite->vertices().size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["uploadedKiB"] = static_cast<double>(texture->stats().lastBytes) / 1024.0;
}
BENCHMARK(BM_BlastUploadAndOutline)->Unit(benchmark::kMillisecond);

// The upload alone, for comparison: the disc's rectangle against the whole picture.
void BM_UploadDiscRectangle(benchmark::State& state) {
    Runtime rt(HeadlessDrawing());
    auto ground = std::make_shared<Image>(Island());
    Texture* texture = rt.System<GraphicsSystem>().TextureFor(ground);
    if (!texture) {
        state.SkipWithError("no headless renderer");
        return;
    }
    const bool whole = state.range(0) != 0;
    uint8_t shade = 0;
    for (auto _ : state) {
        // Two corners of the disc's square, changed every time.
        const Color32 c{++shade, 0, 0, 255};
        ground->SetPixel(kWidth / 2 - kBlastRadius, kHeight / 2 - kBlastRadius, c);
        ground->SetPixel(kWidth / 2 + kBlastRadius, kHeight / 2 + kBlastRadius, c);
        if (whole) {
            texture->UploadAll(*ground);
        } else {
            texture->Upload(*ground);
        }
    }
    state.counters["KiB"] = static_cast<double>(texture->stats().lastBytes) / 1024.0;
}
BENCHMARK(BM_UploadDiscRectangle)->Arg(0)->Arg(1)->ArgNames({"whole"})->Unit(benchmark::kMicrosecond);

// A frame of a busy scene: 500 scaled, partly faded sprites of eight
// bomb-sized pictures (about 60 screen pixels across), 20 five-point lines
// and 200 particles, at 1280x720. Variants: every sprite turned at some
// angle (the costliest case for the software rasterizer), none turned, and
// the camera looking away so that only the engine's own work and SDL's
// per-call cost remain.
enum class Busy { Rotated = 0, Upright = 1, LookingAway = 2 };

void BM_DrawBusyFrame(benchmark::State& state) {
    const Busy variant = static_cast<Busy>(state.range(0));
    Runtime rt(HeadlessDrawing());
    if (!rt.display()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    GameObject& cameraObject = rt.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>(5.f, Color{0.5f, 0.7f, 0.9f, 1.f});
    if (variant == Busy::LookingAway) cameraObject.transform().SetPosition({1000.f, 0.f});

    RandomGenerator rng(99);
    std::vector<std::shared_ptr<const Sprite>> pictures;
    for (int i = 0; i < 8; ++i) {
        auto image = std::make_shared<Image>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32, dy = y - 32;
                if (dx * dx + dy * dy < 30 * 30)
                    image->SetPixel(x, y, {uint8_t(40 * i), uint8_t(255 - 30 * i), 90, 255});
            }
        pictures.push_back(Sprite::Create(image, 80.f));
    }
    for (int i = 0; i < 500; ++i) {
        GameObject& o = rt.CreateObject("Sprite");
        o.transform().SetPosition({rng.Range(-8.f, 8.f), rng.Range(-4.5f, 4.5f)});
        const float angle = rng.Range(0.f, 360.f);
        if (variant != Busy::Upright) o.transform().SetLocalRotation(angle);
        const float s = rng.Range(0.5f, 1.5f);
        o.transform().SetLocalScale({s, s, 1.f});
        SpriteRenderer& sr = o.AddComponent<SpriteRenderer>(pictures[static_cast<size_t>(i) % pictures.size()]);
        sr.SetAlpha(i % 3 == 0 ? 0.6f : 1.f);
        sr.SetSortingOrder(i % 5);
    }
    for (int i = 0; i < 20; ++i) {
        LineRenderer& line = rt.CreateObject("Line").AddComponent<LineRenderer>();
        std::vector<Vec3> points;
        for (int p = 0; p < 5; ++p) points.push_back({rng.Range(-8.f, 8.f), rng.Range(-4.5f, 4.5f)});
        line.SetPositions(points);
        line.SetWidth(0.1f, 0.05f);
        line.SetColor({0.3f, 0.15f, 0.1f, 1.f});
    }
    ParticleSettings sparks;
    sparks.bursts = {{0.f, 200}};
    sparks.lifetime = {1e6f, 1e6f};
    sparks.speed = {0.f, 0.f};
    sparks.gravity = {};
    sparks.emitRadius = 4.f;
    sparks.startSize = {0.1f, 0.2f};
    sparks.endColorOverLife = Color::White();
    ParticleSystem& particles = rt.CreateObject("Sparks").AddComponent<ParticleSystem>(sparks);
    rt.Step();
    if (particles.particleCount() != 200) state.SkipWithError("particles were not emitted");

    GraphicsSystem& graphics = rt.System<GraphicsSystem>();
    for (auto _ : state) rt.Step();
    state.counters["renderers"] = static_cast<double>(graphics.stats().renderers);
    state.counters["drawCalls"] = static_cast<double>(graphics.stats().drawCalls);
    state.counters["triangles"] = static_cast<double>(graphics.stats().triangles);
}
BENCHMARK(BM_DrawBusyFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("rotated0_upright1_away2")->Unit(benchmark::kMillisecond);

}  // namespace
