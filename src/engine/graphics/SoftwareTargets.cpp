/*
 * Pairs a software renderer with the surface or window it draws into and tells whether that
 * surface can be written directly at this moment. Both register functions drop the renderer's
 * earlier entry first, so a renderer has at most one and a null surface or window just removes it.
 * The pointers are not owned: an entry stays in the shared list until it is forgotten or replaced.
 */
#include "engine/graphics/SoftwareTargets.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Target {
    SDL_Renderer* renderer;
    SDL_Surface* surface;  // or else the window's
    SDL_Window* window;
};
// Few renderers exist at once (one per display).
std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}
}  // namespace

void RegisterSoftwareTarget(SDL_Renderer* renderer, SDL_Surface* surface) {
    ForgetSoftwareTarget(renderer);
    if (renderer && surface) Targets().push_back({renderer, surface, nullptr});
}

void RegisterSoftwareWindow(SDL_Renderer* renderer, SDL_Window* window) {
    ForgetSoftwareTarget(renderer);
    if (renderer && window) Targets().push_back({renderer, nullptr, window});
}

void ForgetSoftwareTarget(SDL_Renderer* renderer) {
    std::erase_if(Targets(), [renderer](const Target& entry) { return entry.renderer == renderer; });
}

SDL_Surface* DirectSoftwareTarget(SDL_Renderer* renderer) {
    const auto& targets = Targets();
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [renderer](const Target& entry) { return entry.renderer == renderer; });
    if (found == targets.end()) return nullptr;
    SDL_Surface* surface = found->window ? SDL_GetWindowSurface(found->window) : found->surface;
    if (!surface || !surface->format) return nullptr;
    const Uint32 format = surface->format->format;
    // SDL's RGB888 is a 32-bit format with red, green and blue at the same bits as ARGB8888, so
    // the same pixel words suit both.
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer)) return nullptr;
    float scaleX = 0.f, scaleY = 0.f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1.f || scaleY != 1.f) return nullptr;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    // SDL reports the viewport divided by the scale, so comparing it with surface pixels relies on
    // the scale test above. A 1280x720 viewport centred on a 1280x800 surface starts at y = 40 and
    // is refused.
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w || viewport.h != surface->h) return nullptr;
    return surface;
}

}  // namespace engine
