#pragma once
// The geometry of one frame of world drawing. Renderers add triangles in
// world coordinates; the list maps them through the camera to the screen and
// hands runs of triangles that share a texture to SDL_RenderGeometry in one
// call each, in the order they were added.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include <SDL2/SDL_render.h>

#include "engine/core/Math.h"

namespace engine {

class Image;
class Texture;
class TextureCache;

class DrawList {
public:
    // `cameraPosition` and `pixelsPerUnit` place the world on a screen of
    // `screenSize` logical pixels. `textures` may be null (nothing textured
    // is drawn then); `renderer` may be null to only collect geometry.
    DrawList(SDL_Renderer* renderer, TextureCache* textures, Vec2 cameraPosition, float pixelsPerUnit, Vec2 screenSize);
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // World point to SDL's logical coordinates (y downwards).
    SDL_FPoint ToRenderer(Vec2 world) const;

    // The image's texture, its pending changes uploaded; null when none.
    Texture* TextureFor(const std::shared_ptr<Image>& image);

    // A quad with world corners lower-left, upper-left, upper-right,
    // lower-right and their texture coordinates (0..1 of the picture, v
    // upwards as image rows are; the list turns them into texture rows).
    void AddQuad(Texture* texture, const std::array<Vec2, 4>& world, const std::array<Vec2, 4>& uv, Color color);
    // An untextured strip: `left` and `right` are the two edges of the strip
    // in world space, point by point, with one colour per point.
    void AddStrip(std::span<const Vec2> left, std::span<const Vec2> right, std::span<const Color> colors);

    // Sends what has been collected to the renderer.
    void Flush();

    std::size_t drawCalls() const { return drawCalls_; }
    std::size_t triangles() const { return triangles_; }

private:
    void Switch(Texture* texture);
    SDL_Vertex Vertex(Vec2 world, SDL_Color color, Vec2 uv) const;

    SDL_Renderer* renderer_;
    TextureCache* textures_;
    Vec2 cameraPosition_;
    float pixelsPerUnit_;
    Vec2 screenSize_;
    Texture* current_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t drawCalls_ = 0;
    std::size_t triangles_ = 0;
};

}  // namespace engine
