#include "engine/app/BrowserCanvas.h"

#ifdef __EMSCRIPTEN__

#include <SDL2/SDL.h>
#include <emscripten.h>

namespace engine {

namespace {

// The canvas keeps the frame's size (the page's style sets its shown size);
// its 2D context is made once, without an alpha channel of its own.
EM_JS(void, PutOnCanvas, (const void* rgba, int width, int height), {
    var canvas = Module.canvas;
    if (!canvas) return;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    var shown = Module.zbCanvasPicture;
    if (!shown || shown.canvas != canvas) {
        shown = Module.zbCanvasPicture = {canvas : canvas, context : canvas.getContext("2d", {alpha : false})};
    }
    if (!shown.context) return;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    shown.context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

}  // namespace

void BrowserCanvas::Show(SDL_Surface& surface) {
    const int width = surface.w;
    const int height = surface.h;
    rgba_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    // 0xAARRGGBB in memory order B, G, R, A becomes R, G, B, 255.
    uint32_t* out = rgba_.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface.pitch));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            *out++ = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    PutOnCanvas(rgba_.data(), width, height);
}

}  // namespace engine

#endif
