#pragma once
// Draws interface geometry onto the screen renderer: coloured and textured
// quads given by their four screen corners (lower-left, upper-left,
// upper-right, lower-right; logical pixels, origin bottom-left), clipped to
// an optional screen rectangle.

#include <array>
#include <memory>
#include <optional>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class GraphicsSystem;
class Image;
class Sprite;
}  // namespace engine

namespace engine::ui {

class FontCache;

class UiPainter {
public:
    UiPainter(SDL_Renderer* renderer, FontCache& fonts, GraphicsSystem& graphics, float screenHeight);

    SDL_Renderer* renderer() const { return renderer_; }
    FontCache& fonts() const { return fonts_; }
    // Device pixels per logical pixel: above 1 when the window is larger than
    // the reference screen, below 1 when it is smaller. Texts are drawn at
    // this resolution so that their letters are not scaled afterwards.
    float outputScale() const;
    // For an upright quad that shows `texels` (width, height) about one to
    // one on the device: the same quad moved to whole device pixels, its
    // size exactly the texels', so the picture is copied pixel for pixel.
    // None for a turned or noticeably scaled quad.
    std::optional<std::array<Vec2, 4>> DevicePixelQuad(const std::array<Vec2, 4>& corners, Vec2 texels) const;

    void SetClip(const std::optional<Rect>& screenClip);
    void FillQuad(const std::array<Vec2, 4>& corners, Color color);
    // `uvMin`, `uvMax`: the part of the texture to show, 0..1, v downwards
    // from the texture's top row.
    void TextureQuad(SDL_Texture* texture, Vec2 uvMin, Vec2 uvMax, const std::array<Vec2, 4>& corners, Color color);
    // The sprite's rectangle of its image over the corners.
    void SpriteQuad(const Sprite& sprite, const std::array<Vec2, 4>& corners, Color color);
    // `sourcePixels` of the image (x from the left, y from the bottom) over the corners.
    void ImageQuad(const std::shared_ptr<Image>& image, const Rect& sourcePixels, const std::array<Vec2, 4>& corners,
                   Color color);

private:
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    GraphicsSystem& graphics_;
    float screenHeight_;
};

}  // namespace engine::ui
