#pragma once
// The surfaces SDL's software renderers draw into, for the few drawings the
// engine writes into that surface itself (see DrawnCopies.h): only a
// renderer whose surface was registered here by its owner is drawn into
// directly, and only while nothing SDL knows of (a scale, a viewport
// offset, a clip rectangle, a target texture) would place it otherwise.

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

void RegisterSoftwareTarget(SDL_Renderer* renderer, SDL_Surface* surface);
void ForgetSoftwareTarget(SDL_Renderer* renderer);
// The ARGB8888 surface `renderer` draws into now, with its viewport at the
// surface's origin and no scale, clip or target texture; null otherwise.
SDL_Surface* DirectSoftwareTarget(SDL_Renderer* renderer);

}  // namespace engine
