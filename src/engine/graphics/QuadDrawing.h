#pragma once
// Immediate drawing of single quads in screen space, shared by the world
// renderers and the interface toolkit. Screen space is the 1280x720
// reference screen in logical pixels, origin at the bottom left, y upwards
// (as for pointer input); the renderer's letterboxing maps it onto the window.
//
// Every quad is drawn as two triangles through SDL_RenderGeometry, so the
// window (GPU) and the headless (software) renderer draw rotated and scaled
// quads alike, with alpha blending.

#include <array>

#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

class Texture;

// Corners in the order lower-left, upper-left, upper-right, lower-right of
// the source rectangle. `sourcePixels`: the part of the texture shown, in
// image pixels (x from the left, y from the bottom). `color` multiplies the
// texture (its alpha fades it). A null texture draws a plain coloured quad.
void DrawTexturedQuad(SDL_Renderer* renderer, const Texture* texture, const Rect& sourcePixels,
                      const std::array<Vec2, 4>& screenCorners, Color color);

// A plain coloured quad, corners as above.
void DrawColoredQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& screenCorners, Color color);

}  // namespace engine
