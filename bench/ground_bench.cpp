// Cost of the destructible ground: one hole of the game's blast radius on a
// 1024x512 ground (carve the disc, keep the count, send the changed square;
// the outline and star points are rebuilt when next read), beside the old
// path in full (carve, count every pixel, send the whole picture, rebuild the
// outline, scan it for star points) and a plain implementation of the three
// steps any hole needs, written apart from the game's code; and one frame of
// the level scene with six bombs queued and four holes carved in it.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchSupport.h"
#include "bombs/BlurredPointScan.h"
#include "bombs/BombTuning.h"
#include "bombs/GroundPixels.h"
#include "bombs/GroundScript.h"
#include "engine/app/Display.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/physics/CircleCollider.h"
#include "level/GameController.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "state/EstadoJuego.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Image;

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
// The radius a bomb's blast carves in the game.
constexpr int kBlastRadius = static_cast<int>(zb::tuning::kExplosionWorldRadius * zb::tuning::kGroundPixelsPerUnit);
constexpr Color32 kSoil{120, 90, 60, 255};

Image CrateredGround() {
    return bench::CrateredGround(kWidth, kHeight, kSoil, [](Image& image, int x, int y, int r) {
        zb::CarveDisc(image, {x, y}, r);
    });
}

engine::RuntimeOptions BenchOptions(const fs::path& assetRoot = {}, bool display = true) {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.createDisplay = display;  // headless software renderer: uploads and drawing are real
    o.assetRoot = assetRoot.empty() ? fs::path(ZB_ASSET_ROOT) : assetRoot;
    o.dataFolder = fs::temp_directory_path() / ("zb-ground-bench-" + std::to_string(::getpid()));
    return o;
}

// One hole on its own: the work of the frame in which a blast's wait ends
// (carve, keep the count, paint the drawn picture of the ground and its
// shadow again around the hole and upload that square, new sprite,
// report). The outline and the star points are rebuilt when next read; the
// counters read them once, after the timed loop.
void OneHole(benchmark::State& state, const Image& picture) {
    engine::Runtime rt(BenchOptions());
    engine::GameObject& object = rt.CreateObject("Ground");
    object.AddComponent<engine::SpriteRenderer>();
    // The renderer that draws the ground over its shadow, as in a level.
    engine::GameObject& shadow = rt.CreateObject("Shadow", &object);
    shadow.transform().SetLocalPosition({0.05f, -0.06f, 0.f});
    auto& shown = shadow.AddComponent<engine::SpriteRenderer>();
    shown.SetColor({0.f, 0.f, 0.f, 0.28f});
    auto& ground = object.AddComponent<zb::GroundScript>();
    ground.visibleTexture.Reset(&shown);
    ground.baseTexture = std::make_shared<const Image>(picture.Copy());
    rt.StepFrames(2);  // start-up, and one drawn frame so the texture exists
    auto& graphics = rt.System<engine::GraphicsSystem>();
    const zb::PixelPoint centre{picture.Width() / 3, picture.Height() / 3};

    for (auto _ : state) {
        state.PauseTiming();
        // Put the hole's rectangle back: the reset is not part of a hole.
        bench::RestoreSquare(*ground.cloneTexture, picture, centre.x, centre.y, kBlastRadius);
        graphics.TextureFor(ground.cloneTexture);
        ground.RemainingOpaquePixels();
        ground.FollowWorkingImage(engine::PixelRect{centre.x - kBlastRadius, centre.y - kBlastRadius,
                                                    2 * kBlastRadius + 1, 2 * kBlastRadius + 1});
        graphics.TextureFor(shown.sprite()->image());
        state.ResumeTiming();

        ground.CarveHole(centre, kBlastRadius, nullptr);
    }
    state.counters["outline vertices"] = static_cast<double>(ground.sr->sprite()->vertices().size());
    state.counters["star points"] = static_cast<double>(ground.BlurredPoints().size());
    state.counters["pixels"] = static_cast<double>(picture.Width()) * picture.Height();
}

// The reference: the old path in full, on the same picture and renderer:
// carve the disc, count every pixel again, send the whole picture, build
// the sprite's outline again and scan it for the star points.
void NaiveHole(benchmark::State& state, const Image& picture) {
    engine::Runtime rt(BenchOptions());
    auto image = std::make_shared<Image>(picture.Copy());
    auto& graphics = rt.System<engine::GraphicsSystem>();
    engine::Texture* texture = graphics.TextureFor(image);
    if (!texture) {
        state.SkipWithError("no headless renderer");
        return;
    }
    const zb::PixelPoint centre{picture.Width() / 3, picture.Height() / 3};
    constexpr float kPixels = zb::tuning::kGroundPixelsPerUnit;
    // The sprite's pivot is the picture's centre: a local point's pixel.
    const auto localToPixel = [&](engine::Vec2 local) {
        return zb::PixelPoint{static_cast<int>(local.x * kPixels + static_cast<float>(picture.Width()) * 0.5f),
                              static_cast<int>(local.y * kPixels + static_cast<float>(picture.Height()) * 0.5f)};
    };
    int opaque = 0;
    size_t points = 0, vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::RestoreSquare(*image, picture, centre.x, centre.y, kBlastRadius);
        state.ResumeTiming();

        bench::EraseDisc(*image, centre.x, centre.y, kBlastRadius);
        opaque = 0;
        for (const Color32 p : image->GetPixels()) opaque += p.a >= 50 ? 1 : 0;
        texture->UploadAll(*image);
        const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(image, kPixels);
        vertices = sprite->vertices().size();
        points = zb::ScanBlurredPoints(*image, sprite->vertices(), localToPixel).size();
        benchmark::DoNotOptimize(opaque);
        benchmark::DoNotOptimize(points);
    }
    state.counters["outline vertices"] = static_cast<double>(vertices);
    state.counters["star points"] = static_cast<double>(points);
    state.counters["pixels"] = static_cast<double>(picture.Width()) * picture.Height();
}

// An independent plain implementation of the three steps every hole needs,
// with none of the game's code: clear the disc's pixels in a plain array of
// 32-bit pixels, count the opaque ones left by a pass over all of them, and
// send the whole array to an SDL texture of the same headless renderer.
void PlainHole(benchmark::State& state, const Image& picture) {
    engine::Runtime rt(BenchOptions());
    SDL_Renderer* renderer = rt.display() ? rt.display()->renderer() : nullptr;
    const int width = picture.Width(), height = picture.Height();
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height)
                 : nullptr;
    if (!texture) {
        state.SkipWithError("no headless renderer");
        return;
    }
    std::vector<std::uint32_t> intact(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color32 c = picture.GetPixel(x, y);
            intact[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    std::vector<std::uint32_t> pixels = intact;
    const int cx = width / 3, cy = height / 3, r = kBlastRadius;
    int opaque = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = intact;
        state.ResumeTiming();

        for (int y = std::max(0, cy - r); y <= std::min(height - 1, cy + r); ++y) {
            for (int x = std::max(0, cx - r); x <= std::min(width - 1, cx + r); ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0;
            }
        }
        opaque = 0;
        for (const std::uint32_t p : pixels) opaque += (p >> 24) >= 50 ? 1 : 0;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        benchmark::DoNotOptimize(opaque);
    }
    SDL_DestroyTexture(texture);
    state.counters["pixels"] = static_cast<double>(width) * height;
}

// A fixed number of holes: undoing each one (untimed) costs far more than
// the hole itself, so a time-based count would run for minutes.
constexpr int kHoleIterations = 2000;

void BM_HoleOnCrateredGround(benchmark::State& state) { OneHole(state, CrateredGround()); }
BENCHMARK(BM_HoleOnCrateredGround)->Iterations(kHoleIterations)->Unit(benchmark::kMicrosecond);

void BM_NaiveHoleOnCrateredGround(benchmark::State& state) { NaiveHole(state, CrateredGround()); }
BENCHMARK(BM_NaiveHoleOnCrateredGround)->Iterations(kHoleIterations / 10)->Unit(benchmark::kMicrosecond);

void BM_PlainHoleOnCrateredGround(benchmark::State& state) { PlainHole(state, CrateredGround()); }
BENCHMARK(BM_PlainHoleOnCrateredGround)->Iterations(kHoleIterations)->Unit(benchmark::kMicrosecond);

// A hole on intact grounds of three sizes: its cost should not follow the
// picture's size.
void BM_HoleOnIntactGround(benchmark::State& state) {
    OneHole(state, Image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kSoil));
}
BENCHMARK(BM_HoleOnIntactGround)
    ->ArgNames({"w", "h"})
    ->Args({512, 320})
    ->Args({1024, 512})
    ->Args({2048, 1024})
    ->Iterations(kHoleIterations)
    ->Unit(benchmark::kMicrosecond);

void BM_NaiveHoleOnIntactGround(benchmark::State& state) {
    NaiveHole(state, Image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kSoil));
}
BENCHMARK(BM_NaiveHoleOnIntactGround)
    ->ArgNames({"w", "h"})
    ->Args({512, 320})
    ->Args({1024, 512})
    ->Args({2048, 1024})
    ->Iterations(kHoleIterations / 10)
    ->Unit(benchmark::kMicrosecond);

// An asset root with the game's art, sounds and fonts and one level: a
// 1024x512 cratered ground with six bombs.
class BenchAssets {
public:
    BenchAssets() {
        root_ = fs::temp_directory_path() / ("zb-ground-bench-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        const fs::path shipped = ZB_ASSET_ROOT;
        for (const char* folder : {"art", "audio", "fonts", "config"}) {
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, root_ / folder);
        }
        CrateredGround().SavePng(root_ / "Levels/Bench-1-5.png");
        const nlohmann::json record = {{"ground", "Levels/Bench-1-5.png"},
                                       {"position", {3.f, 0.f}},
                                       {"levelBombs", std::vector<std::string>(6, "Bomb")}};
        std::ofstream(root_ / "Levels/Bench-1-5.json") << record.dump();
    }
    ~BenchAssets() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// A frame of the level scene with six bombs in the queue in which
// state.range(0) blasts (0 or 4) are carved at once; drawn into the headless
// software renderer when state.range(1) is 1.
void BM_LevelFrame(benchmark::State& state) {
    const int holes = static_cast<int>(state.range(0));
    const BenchAssets assets;
    engine::Runtime rt(BenchOptions(assets.root(), state.range(1) != 0));
    zb::RegisterGame(rt);
    zb::EnsureLongLivedObjects(rt);
    zb::EstadoJuego::estadoJuego()->ChooseLevel(1, 5);
    rt.scenes().LoadScene(zb::kSampleSceneName);
    rt.StepSeconds(4.f);  // the overlay has gone and the queue stands

    zb::GroundScript* ground = rt.FindObjectOfType<zb::GroundScript>();
    engine::GameObject* pool = rt.FindWithTag("ExplosionsContainer");
    if (!ground || !pool || pool->childCount() < static_cast<size_t>(holes)) {
        state.SkipWithError("the level scene did not come up");
        return;
    }
    const Image intact = ground->cloneTexture->Copy();
    const engine::Vec2 centre = ground->transform().position().xy();
    const auto placeBlasts = [&] {
        for (size_t i = 0; i < static_cast<size_t>(holes); ++i) {
            engine::GameObject& blast = *pool->GetChild(i);
            blast.SetActive(false);
            blast.transform().SetPosition({centre.x - 6.f + 3.f * static_cast<float>(i), centre.y});
            blast.GetComponent<engine::CircleCollider>()->SetEnabled(true);
            zb::GroundScript::explosions.Remove(blast);
            blast.SetActive(true);
        }
    };
    // Puts the intact picture back when holes changed it. A frame without
    // holes leaves the picture as it was, as in play: replacing every pixel
    // would make each timed frame the first after a whole new picture.
    std::uint64_t intactRevision = 0;
    bool restored = false;
    const auto reset = [&] {
        if (!restored || ground->cloneTexture->Revision() != intactRevision) {
            ground->cloneTexture->SetPixels(intact.GetPixels());
            intactRevision = ground->cloneTexture->Revision();
            restored = true;
            // Counted now, as a level's ground is counted when it starts:
            // holes then keep the count without counting the picture again.
            ground->RemainingOpaquePixels();
        }
        rt.StepFrames(1);
    };

    // Which frame after placing the blasts carves them (the same every time:
    // the runtime steps fixed frames).
    reset();
    placeBlasts();
    int carveFrame = holes == 0 ? 1 : 0;
    for (int frame = 1; frame <= 30 && carveFrame == 0; ++frame) {
        rt.StepFrames(1);
        if (zb::CountTransparentPixels(*ground->cloneTexture) > zb::CountTransparentPixels(intact)) carveFrame = frame;
    }
    if (carveFrame == 0) {
        state.SkipWithError("the blasts carved nothing");
        return;
    }

    // The debris of earlier iterations' holes is cleared: it lives longer
    // than the few frames an iteration steps, and would pile up into a
    // frame no play shows.
    const auto clearDebris = [&] {
        for (engine::ParticleSystem* debris : rt.FindObjectsOfType<engine::ParticleSystem>())
            if (debris->gameObject().name().starts_with("Debris")) rt.Destroy(debris->gameObject());
    };
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < static_cast<size_t>(holes); ++i) pool->GetChild(i)->SetActive(false);
        clearDebris();
        reset();
        placeBlasts();
        rt.StepFrames(carveFrame - 1);
        state.ResumeTiming();
        rt.Step();
    }
    state.counters["queued bombs"] = static_cast<double>(zb::GameController::instance()->levelBombs.size());
}
// A fixed number of frames: each needs several untimed frames to set up.
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"holes", "drawn"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
