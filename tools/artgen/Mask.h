#pragma once

#include <vector>

#include "Shape.h"

namespace artgen {

// A single-channel coverage image (0 = empty, 1 = fully covered), used for
// anti-aliased shapes, text, shadows and glows.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height, float fill = 0.0f);

    // Anti-aliased coverage of a shape: 1 inside, 0 outside, a one-pixel ramp
    // across the boundary.
    static Mask fromShape(const Shape& shape, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage at a pixel; 0 outside the mask.
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width_ || y >= height_) ? 0.0f : values_[index(x, y)];
    }
    void set(int x, int y, float v) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) values_[index(x, y)] = v;
    }
    // Bilinear sample at a point in pixel units (pixel centres at +0.5).
    float sample(Vec2 p) const;

    // Union / difference / intersection with another mask placed at (dx, dy).
    void unite(const Mask& other, int dx = 0, int dy = 0);
    void subtract(const Mask& other, int dx = 0, int dy = 0);
    void intersect(const Mask& other, int dx = 0, int dy = 0);
    void multiply(float factor);

    Mask shifted(int dx, int dy) const;
    // Approximately Gaussian blur (three box passes) with the given radius.
    Mask blurred(int radius) const;
    // Grown outwards by `radius` pixels with a smooth edge.
    Mask dilated(float radius) const;
    Mask inverted() const;
    // The signed distance of the mask's boundary (coverage 0.5) as a shape,
    // placed with its top-left corner at `origin`; lets masks (text, art) be
    // outlined and combined like any other shape.
    Shape toShape(Vec2 origin = {}) const;

    // Bounding box of the pixels with coverage above `threshold`.
    Box coveredBounds(float threshold = 0.01f) const;
    double area() const;

private:
    int index(int x, int y) const { return y * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<float> values_;
};

}  // namespace artgen
