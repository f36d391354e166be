// The reference of the start-up benchmark: the least a program on SDL does
// before its first frame. It opens a renderer on an offscreen surface of
// the game's size (as the game's headless runs do), draws one frame and
// exits. Linked to SDL alone.

#include <SDL2/SDL.h>

int main() {
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 90, 160, 220, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
