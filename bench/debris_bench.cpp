// Cost of drawing the debris of four holes: 96 small chips of the game's
// 8x8 chip picture, tinted, 6 to 13 screen pixels across (0.08 to 0.18
// world units at 72 pixels per unit) and each turned its own way, drawn by
// a ParticleSystem through a DrawList into a 1280x720 software renderer.
// Side by side: the engine's drawing (turned chips from copies turned once
// to fixed angles), the same chips as two blended textured triangles each
// (how the engine drew them before), and the same chips upright (no turn).

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureCache.h"

namespace {

using namespace engine;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr float kPixelsPerUnit = 72.f;
constexpr int kHoles = 4;
constexpr int kChipsPerHole = 24;

enum class Way { Engine = 0, Triangles = 1, Upright = 2 };

// The chips as the level's debris throws them, held still at their start
// size but still turning (the timed frame is the one they fly out in).
ParticleSettings ChipSettings(std::shared_ptr<const Sprite> chip, bool turning) {
    ParticleSettings settings;
    settings.bursts = {{0.f, kChipsPerHole}};
    settings.lifetime = {1e6f, 1e6f};
    settings.speed = {0.f, 0.f};
    settings.gravity = {};
    settings.emitRadius = 1.5f;
    settings.startSize = {0.08f, 0.18f};
    settings.endSize = 0.4f;
    settings.startRotation = {0.f, turning ? 360.f : 0.f};
    settings.angularSpeed = turning ? FloatRange{-360.f, 360.f} : FloatRange{};
    settings.sprite = std::move(chip);
    settings.playOnEnable = false;
    return settings;
}

// The chip quads of one particle system as ParticleSystem::Draw makes them,
// drawn as two blended textured triangles each.
void DrawAsTriangles(SDL_Renderer* renderer, const DrawList& list, const Texture& texture,
                     const ParticleSystem& particles) {
    for (const ParticleSystem::Particle& p : particles.particles()) {
        const float half = particles.SizeOf(p) * 0.5f;
        const Vec2 a = math::Rotate({half, 0.f}, p.rotation);
        const Vec2 b{-a.y, a.x};
        const std::array<Vec2, 4> world{p.position - a - b, p.position - a + b, p.position + a + b, p.position + a - b};
        // Texture rows run from the top: v is 1 at the picture's bottom.
        const std::array<SDL_FPoint, 4> uv{SDL_FPoint{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
        const Color c = particles.ColorOf(p);
        const SDL_Color color{static_cast<Uint8>(c.r * 255.f), static_cast<Uint8>(c.g * 255.f),
                              static_cast<Uint8>(c.b * 255.f), static_cast<Uint8>(c.a * 255.f)};
        SDL_Vertex vertices[4];
        for (std::size_t i = 0; i < 4; ++i) vertices[i] = {list.ToRenderer(world[i]), color, uv[i]};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        BlendedGeometry(renderer, texture.handle(), vertices, 4, kIndices, 6);
    }
}

void BM_DebrisChips(benchmark::State& state) {
    const Way way = static_cast<Way>(state.range(0));
    std::string error;
    std::optional<Image> loaded = Image::LoadPng(std::filesystem::path(ZB_ASSET_ROOT) / "art/debris.png", &error);
    if (!loaded) {
        state.SkipWithError(("no chip picture: " + error).c_str());
        return;
    }
    auto picture = std::make_shared<Image>(std::move(*loaded));
    const std::shared_ptr<const Sprite> chip = Sprite::Create(picture, 40.f);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (target) SDL_FreeSurface(target);
        return;
    }
    {
        Runtime rt(bench::QuietRuntime());
        TextureCache textures(renderer);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kHoles; ++i) {
            GameObject& hole = rt.CreateObject("Debris");
            hole.transform().SetPosition({-6.f + 4.f * static_cast<float>(i), 0.f});
            auto& particles = hole.AddComponent<ParticleSystem>(ChipSettings(chip, way != Way::Upright));
            particles.SetStartColor({0.47f, 0.35f, 0.24f, 1.f});  // a soil's colour
            particles.Play();
            systems.push_back(&particles);
        }
        for (ParticleSystem* particles : systems) particles->Simulate(1.f / 60.f);  // the burst goes out

        // Sky blue behind the chips, drawn over again every frame.
        SDL_SetRenderDrawColor(renderer, 120, 170, 230, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
        std::size_t chips = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (ParticleSystem* particles : systems) particles->Simulate(1.f / 60.f);  // the chips turn on
            state.ResumeTiming();
            DrawList list(renderer, &textures, {0.f, 0.f}, kPixelsPerUnit,
                          {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
            chips = 0;
            for (ParticleSystem* particles : systems) {
                chips += static_cast<std::size_t>(particles->particleCount());
                if (way == Way::Triangles) {
                    Texture* texture = list.TextureFor(picture);
                    if (texture) DrawAsTriangles(renderer, list, *texture, *particles);
                } else {
                    particles->Draw(list);
                }
            }
            list.Flush();
            SDL_RenderFlush(renderer);
        }
        state.counters["chips"] = static_cast<double>(chips);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_DebrisChips)
    ->ArgName("engine0_triangles1_upright2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
