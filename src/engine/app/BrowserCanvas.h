#pragma once
// The browser build's way to show a frame drawn by the software renderer
// into a surface of the engine's own layout (ARGB8888, what every texture
// is kept in, so blits into it take SDL's same-format paths): the frame is
// turned into the canvas's byte order (RGBA, opaque) and put on the page's
// canvas through its 2D context, at the surface's own size; the page's
// style scales the canvas to fit.

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

class BrowserCanvas {
public:
    // Puts the surface's pixels on the page's canvas (Module.canvas).
    void Show(SDL_Surface& surface);

private:
    std::vector<uint32_t> rgba_;
};

}  // namespace engine
