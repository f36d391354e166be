#pragma once

#include <cstdint>
#include <vector>

#include "Mask.h"
#include "Paint.h"

namespace artgen {

// An RGBA picture that shapes, masks and other canvases are composited onto
// ("over" blending). Pixels are kept premultiplied in floating point and
// turned into 8-bit straight alpha only when saved.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Straight-alpha colour of a pixel; transparent outside the canvas.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Shape& shape, Color color) { fill(shape, solid(color)); }
    // The mask placed with its top-left corner at (dx, dy).
    void fill(const Mask& mask, const Paint& paint, float opacity = 1.0f, int dx = 0, int dy = 0);
    void fill(const Mask& mask, Color color, int dx = 0, int dy = 0) { fill(mask, solid(color), 1.0f, dx, dy); }
    void fillAll(const Paint& paint);

    // Composites another canvas with its top-left corner at (x, y).
    void draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    // Composites another canvas resampled into `dest` (supersampled, so it
    // also serves for shrinking).
    void drawScaled(const Canvas& src, Box dest, float opacity = 1.0f);
    // Composites another canvas scaled by (scaleX, scaleY) and turned by
    // `radians` (clockwise on screen, y pointing down) about `centre`.
    void drawTurned(const Canvas& src, Vec2 centre, float scaleX, float scaleY, float radians, float opacity = 1.0f);
    // Removes coverage where the mask is set (cuts holes).
    void erase(const Mask& mask, int dx = 0, int dy = 0);
    void erase(const Shape& shape);
    // Multiplies every pixel's alpha.
    void fade(float factor);

    Mask alphaMask() const;
    // 8-bit straight-alpha RGBA, row-major, top row first.
    std::vector<std::uint8_t> toRgba8() const;

private:
    struct Premultiplied {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    void blend(int x, int y, Color c, float coverage);
    void blendPremultiplied(int x, int y, Premultiplied s, float opacity);
    Premultiplied sampleBilinear(float x, float y) const;
    Premultiplied& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Premultiplied& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Premultiplied> pixels_;
};

}  // namespace artgen
