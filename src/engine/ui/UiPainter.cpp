/*
 * Draws interface quads through an SDL renderer: filled, textured or cut from an image, with a
 * clip rectangle. Corners arrive as lower-left, upper-left, upper-right, lower-right with y
 * counting up, while SDL counts y down, so heights are subtracted from the screen height on the
 * way. Sprites and images get their texture from the graphics system; plain fills and ready-made
 * textures end in rectangle calls where the shape allows, and otherwise in two triangles. The clip
 * is renderer state and stays in force until the next SetClip.
 */
#include "engine/ui/UiPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/Sprite.h"

namespace engine::ui {

namespace {
// Clamping comes first because a Uint8 would wrap: 1.2 would give 306, stored as 50. Rounding
// turns 0.5 into 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.f)); }
}  // namespace

UiPainter::UiPainter(SDL_Renderer* renderer, FontCache& fonts, GraphicsSystem& graphics, float screenHeight)
    : renderer_(renderer), fonts_(fonts), graphics_(graphics), screenHeight_(screenHeight) {}

float UiPainter::outputScale() const {
    float x = 1.f, y = 1.f;
    SDL_RenderGetScale(renderer_, &x, &y);
    return x > 0.f ? x : 1.f;
}

// Moves an upright quad onto whole device pixels so that each texel covers one pixel. Gives
// nothing when the quad is tilted, mirrored or scaled away from the texture's size; the caller
// then draws the corners as they are.
std::optional<std::array<Vec2, 4>> UiPainter::DevicePixelQuad(const std::array<Vec2, 4>& corners, Vec2 texels) const {
    const float scale = outputScale();
    const bool upright =
        std::fabs(corners[0].x - corners[1].x) < 1e-3f && std::fabs(corners[0].y - corners[3].y) < 1e-3f &&
        std::fabs(corners[2].x - corners[3].x) < 1e-3f && std::fabs(corners[1].y - corners[2].y) < 1e-3f;
    if (!upright) return std::nullopt;
    const float width = (corners[3].x - corners[0].x) * scale;
    const float height = (corners[1].y - corners[0].y) * scale;
    // One pixel of slack absorbs the rounding of the texture's size.
    if (std::fabs(width - texels.x) > 1.f || std::fabs(height - texels.y) > 1.f) return std::nullopt;
    // Device pixels count from the top. A hair past each whole pixel, so
    // that renderers which truncate their coordinates land on it too.
    constexpr float kHair = 0.01f;
    // At scale 1.5, x = 10.2 is device pixel 15.3, rounds to 15, and returns as 15.01 / 1.5, about
    // 10.007.
    const float left = (std::round(corners[0].x * scale) + kHair) / scale;
    const float top = (std::round((screenHeight_ - corners[1].y) * scale) + kHair) / scale;
    // The far edges come from the texel count, not the measured size, so rounding cannot stretch
    // the picture.
    const float right = left + (texels.x + kHair) / scale;
    const float bottom = top + (texels.y + kHair) / scale;
    // Back to y counting up, since TextureQuad flips the corners itself.
    const float upper = screenHeight_ - top, lower = screenHeight_ - bottom;
    return std::array<Vec2, 4>{Vec2{left, lower}, Vec2{left, upper}, Vec2{right, upper}, Vec2{right, lower}};
}

void UiPainter::SpriteQuad(const Sprite& sprite, const std::array<Vec2, 4>& corners, Color color) {
    ImageQuad(sprite.image(), sprite.rect(), corners, color);
}

void UiPainter::ImageQuad(const std::shared_ptr<Image>& image, const Rect& sourcePixels,
                          const std::array<Vec2, 4>& corners, Color color) {
    // Checked before the lookup, so an invisible image requests no texture.
    if (color.a <= 0.f) return;
    const Texture* texture = image ? graphics_.TextureFor(image) : nullptr;
    if (!texture) return;  // nothing to show; a missing picture is not drawn as a block
    DrawTexturedQuad(renderer_, texture, sourcePixels, corners, color);
}

void UiPainter::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL wants the top edge: with a screen height of 720, a clip at y 100 and 200 high starts at
    // 420.
    const SDL_Rect r{static_cast<int>(std::floor(clip->x)),
                     static_cast<int>(std::floor(screenHeight_ - clip->y - clip->height)),
                     static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void UiPainter::FillQuad(const std::array<Vec2, 4>& corners, Color color) {
    // An upright rectangle (panels, fades over the whole screen) is a filled
    // rectangle, which the software renderer blends far faster than two
    // triangles.
    const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[0].y == corners[3].y &&
                         corners[1].y == corners[2].y;
    if (upright && color.a > 0.f) {
        // Sorting the edges keeps width and height positive for mirrored corners.
        const float left = std::min(corners[0].x, corners[3].x), right = std::max(corners[0].x, corners[3].x);
        const float bottom = std::min(corners[0].y, corners[1].y), top = std::max(corners[0].y, corners[1].y);
        const SDL_FRect r{left, screenHeight_ - top, right - left, top - bottom};
        BlendedFill(renderer_, r, color);
        return;
    }
    TextureQuad(nullptr, {0.f, 0.f}, {1.f, 1.f}, corners, color);
}

void UiPainter::TextureQuad(SDL_Texture* texture, Vec2 uvMin, Vec2 uvMax, const std::array<Vec2, 4>& corners,
                            Color color) {
    if (color.a <= 0.f) return;
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    // Texture v runs downwards, so the lower corners take uvMax.y.
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[static_cast<size_t>(i)].x, screenHeight_ - corners[static_cast<size_t>(i)].y};
        v[i].color = c;
        v[i].tex_coord = {uv[i].x, uv[i].y};
    }
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        std::array<Vec2, 4> screen{};
        std::array<Vec2, 4> uvs{};
        for (std::size_t i = 0; i < 4; ++i) {
            screen[i] = {v[i].position.x, v[i].position.y};
            uvs[i] = uv[i];
        }
        if (CopyTexturedRectangle(renderer_, texture, {static_cast<float>(w), static_cast<float>(h)}, screen, uvs,
                                  color))
            return;
    }
    // Both triangles share the diagonal from lower-left to upper-right; a null texture leaves just
    // the vertex colour.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    BlendedGeometry(renderer_, texture, v, 4, kIndices, 6);
}

}  // namespace engine::ui
