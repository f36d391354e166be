#include "engine/graphics/QuadDrawing.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/graphics/Texture.h"

namespace engine {

namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(math::Clamp01(channel) * 255.f)); }

float LogicalHeight(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (h <= 0) SDL_GetRendererOutputSize(renderer, &w, &h);
    return static_cast<float>(h);
}

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::array<Vec2, 4>& corners,
              const std::array<Vec2, 4>& uv, Color color) {
    if (!renderer || color.a <= 0.f) return;
    const float height = LogicalHeight(renderer);
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    SDL_Vertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x, height - corners[i].y};
        vertices[i].color = c;
        vertices[i].tex_coord = {uv[i].x, uv[i].y};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (!texture) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

}  // namespace

void DrawTexturedQuad(SDL_Renderer* renderer, const Texture* texture, const Rect& sourcePixels,
                      const std::array<Vec2, 4>& screenCorners, Color color) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        DrawColoredQuad(renderer, screenCorners, color);
        return;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const float u0 = sourcePixels.x / w, u1 = (sourcePixels.x + sourcePixels.width) / w;
    const float v0 = sourcePixels.y / h, v1 = (sourcePixels.y + sourcePixels.height) / h;
    DrawQuad(renderer, texture->handle(), screenCorners, {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}},
             color);
}

void DrawColoredQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& screenCorners, Color color) {
    DrawQuad(renderer, nullptr, screenCorners, {}, color);
}

}  // namespace engine
