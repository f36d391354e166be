/*
 * Keeps a process-wide list pairing renderers with the surfaces they draw into, and hands a
 * surface out only after checking the renderer's present state. The list holds bare pointers and
 * owns nothing, so an owner must forget a renderer before its surface is freed.
 */
#include "engine/graphics/SoftwareTargets.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Few renderers exist at once (one per display).
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>>& Targets() {
    static std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> targets;
    return targets;
}
}  // namespace

void RegisterSoftwareTarget(SDL_Renderer* renderer, SDL_Surface* surface) {
    // Dropping an earlier entry first keeps one per renderer; registering a null surface therefore
    // just removes it.
    ForgetSoftwareTarget(renderer);
    if (renderer && surface) Targets().emplace_back(renderer, surface);
}

void ForgetSoftwareTarget(SDL_Renderer* renderer) {
    std::erase_if(Targets(), [renderer](const auto& entry) { return entry.first == renderer; });
}

SDL_Surface* DirectSoftwareTarget(SDL_Renderer* renderer) {
    const auto& targets = Targets();
    const auto found =
        std::find_if(targets.begin(), targets.end(), [renderer](const auto& entry) { return entry.first == renderer; });
    if (found == targets.end()) return nullptr;
    SDL_Surface* surface = found->second;
    if (!surface->format || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer)) return nullptr;
    float scaleX = 0.f, scaleY = 0.f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1.f || scaleY != 1.f) return nullptr;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    // The viewport must cover the whole surface, so that pixel positions in both agree.
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w || viewport.h != surface->h) return nullptr;
    return surface;
}

}  // namespace engine
