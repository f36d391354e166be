#pragma once
// Immediate drawing of single quads in screen space, shared by the world
// renderers and the interface toolkit. Screen space is the 1280x720
// reference screen in logical pixels, origin at the bottom left, y upwards
// (as for pointer input); the renderer's letterboxing maps it onto the window.
//
// Textured rectangles (rotated, scaled or mirrored, as sprites and interface
// elements are) go through SDL's copy call: SDL 2.26's software renderer
// crashes drawing large textured triangles, and its copy path is several
// times faster. Other shapes and plain coloured quads are drawn as two
// triangles through SDL_RenderGeometry. Both blend with alpha.

#include <array>

#include "engine/core/Math.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Texture;

// Corners in the order lower-left, upper-left, upper-right, lower-right of
// the source rectangle. `sourcePixels`: the part of the texture shown, in
// image pixels (x from the left, y from the bottom). `color` multiplies the
// texture (its alpha fades it). A null texture draws a plain coloured quad.
void DrawTexturedQuad(SDL_Renderer* renderer, const Texture* texture, const Rect& sourcePixels,
                      const std::array<Vec2, 4>& screenCorners, Color color);

// Draws a textured quad with SDL's copy call when its corners form a rectangle
// (rotated, scaled or mirrored) and its texture coordinates run along its
// edges; returns false, drawing nothing, for any other quad. Corners are in
// the renderer's logical coordinates (y downwards), in the order of their
// texture coordinates `uv` (0..1 of `texelSize`, v counting texture rows).
// With the texture's `drawn` record (engine textures), an upright drawing
// that is scaled, mirrored or tinted the same way it was last time is drawn
// from a copy made for it (see DrawnCopies.h).
bool CopyTexturedRectangle(SDL_Renderer* renderer, SDL_Texture* texture, Vec2 texelSize,
                           const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color,
                           const Texture* drawn = nullptr);

// SDL_RenderGeometry with blending, also for an opaque texture (which is
// otherwise copied without blending): triangles need not cover their bounds.
void BlendedGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);

// An upright rectangle in the renderer's logical coordinates (y downwards)
// filled with `color`, blended.
void BlendedFill(SDL_Renderer* renderer, const SDL_FRect& rect, Color color);

// A plain coloured quad, corners as above.
void DrawColoredQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& screenCorners, Color color);

}  // namespace engine
