#pragma once
// The surfaces SDL's software renderers draw into, for the few drawings the
// engine writes into that surface itself (see DrawnCopies.h): only a
// renderer whose surface was registered here by its owner is drawn into
// directly, and only while nothing SDL knows of (a scale, a viewport
// offset, a clip rectangle, a target texture) would place it otherwise.

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

void RegisterSoftwareTarget(SDL_Renderer* renderer, SDL_Surface* surface);
// A software renderer drawing into a window's framebuffer: the surface is
// asked of the window at each use, since the window makes a new one when
// its size changes.
void RegisterSoftwareWindow(SDL_Renderer* renderer, SDL_Window* window);
void ForgetSoftwareTarget(SDL_Renderer* renderer);
// The 32-bit surface `renderer` draws into now (ARGB8888, or a window's
// XRGB8888, whose fourth byte nobody reads), with its viewport at the
// surface's origin and no scale, clip or target texture; null otherwise.
SDL_Surface* DirectSoftwareTarget(SDL_Renderer* renderer);

}  // namespace engine
