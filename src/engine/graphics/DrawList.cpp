/*
 * Turns world-space quads and strips into screen triangles and draws them in the order they were
 * added. Triangles gather in one batch while the texture stays the same; a change of texture
 * flushes it first. Textured quads are first offered to a direct copy, and join the batch when
 * that declines. The destructor sends what is left, so the renderer and the current texture must
 * outlive the list.
 */
#include "engine/graphics/DrawList.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureCache.h"

namespace engine {

namespace {
// Clamps before scaling, so 1.2 gives 255 instead of wrapping round; 0.5 rounds to 128.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(math::Clamp01(channel) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
}  // namespace

DrawList::DrawList(SDL_Renderer* renderer, TextureCache* textures, Vec2 cameraPosition, float pixelsPerUnit,
                   Vec2 screenSize)
    : renderer_(renderer),
      textures_(textures),
      cameraPosition_(cameraPosition),
      pixelsPerUnit_(pixelsPerUnit),
      screenSize_(screenSize) {
    // Room for 1024 quads of four vertices and six indices; larger batches simply grow.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

DrawList::~DrawList() { Flush(); }

SDL_FPoint DrawList::ToRenderer(Vec2 world) const {
    // Computed with y upwards, then flipped. With the camera at the origin, 72 pixels per unit and
    // a 1280x720 screen, world (1, 1) becomes (712, 432) and is returned as (712, 288).
    const Vec2 screen = (world - cameraPosition_) * pixelsPerUnit_ + screenSize_ * 0.5f;
    return {screen.x, screenSize_.y - screen.y};
}

SDL_Vertex DrawList::Vertex(Vec2 world, SDL_Color color, Vec2 uv) const {
    return SDL_Vertex{ToRenderer(world), color, SDL_FPoint{uv.x, uv.y}};
}

Texture* DrawList::TextureFor(const std::shared_ptr<Image>& image) {
    return textures_ ? textures_->TextureFor(image) : nullptr;
}

void DrawList::Switch(Texture* texture) {
    if (texture != current_) {
        // Flush draws with the current texture, so it must run before that changes.
        Flush();
        current_ = texture;
    }
}

void DrawList::AddQuad(Texture* texture, const std::array<Vec2, 4>& world, const std::array<Vec2, 4>& uv, Color color) {
    if (color.a <= 0.f) return;
    // Callers give v upwards in the picture; texture rows run from its top.
    std::array<Vec2, 4> texCoords = uv;
    if (texture) {
        for (Vec2& t : texCoords) t = Texture::FromImageUV(t);
    }
    if (renderer_ && texture && texture->handle()) {
        std::array<Vec2, 4> screen{};
        for (std::size_t i = 0; i < 4; ++i) {
            const SDL_FPoint p = ToRenderer(world[i]);
            screen[i] = {p.x, p.y};
        }
        // The copy draws at once, so triangles still waiting in the batch would otherwise land on
        // top of it.
        Flush();  // keep the drawing order
        const Vec2 texels{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        if (CopyTexturedRectangle(renderer_, texture->handle(), texels, screen, texCoords, color, texture)) {
            ++drawCalls_;
            triangles_ += 2;
            return;
        }
    }
    Switch(texture);
    const SDL_Color c = ToSdl(color);
    // Indices count from the start of the shared batch, so they are offset by the vertices already
    // in it.
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < 4; ++i) vertices_.push_back(Vertex(world[i], c, texCoords[i]));
    for (const int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DrawList::AddStrip(std::span<const Vec2> left, std::span<const Vec2> right, std::span<const Color> colors) {
    // The shortest input decides the number of points, and fewer than two enclose no area. Three
    // points give six vertices and four triangles.
    const std::size_t n = std::min({left.size(), right.size(), colors.size()});
    if (n < 2) return;
    Switch(nullptr);
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Color c = ToSdl(colors[i]);
        vertices_.push_back(Vertex(left[i], c, {}));
        vertices_.push_back(Vertex(right[i], c, {}));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int l0 = base + static_cast<int>(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        for (const int v : {l0, r0, l1, r0, r1, l1}) indices_.push_back(v);
    }
}

void DrawList::Flush() {
    if (indices_.empty()) return;
    // Triangles are counted even without a renderer, draw calls only with one.
    triangles_ += indices_.size() / 3;
    if (renderer_) {
        SDL_Texture* handle = current_ ? current_->handle() : nullptr;
        // Untextured geometry takes its blending from the renderer's draw mode, which needs
        // setting for translucent colours to blend.
        if (!handle) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        BlendedGeometry(renderer_, handle, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
