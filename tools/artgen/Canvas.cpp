/*
 * Composites shapes, masks and other canvases onto a grid of premultiplied float pixels. Fills end
 * in blend, which takes a straight colour plus coverage and trusts its caller to clip, while draws
 * from another canvas end in blendPremultiplied, which clips for itself. Scaled and turned draws
 * walk the destination pixels, map sample points back into the source and read them through
 * sampleBilinear. Pixel i spans i to i + 1 with its centre at i + 0.5, and all the sampling code
 * relies on that convention. Straight colour comes back only in pixel and toRgba8, which divide by
 * alpha.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Negative sizes become 0. The members are initialised in declaration order, so pixels_ is sized
// from the clamped values, and the cast makes the product a size_t rather than an int. New pixels
// start fully transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<std::size_t>(width_) * height_) {}

Color Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const Premultiplied& p = at(x, y);
    if (p.a <= 0.0f) return {};
    // Undoes the premultiplication: a stored red of 0.25 at alpha 0.5 reads back as 0.5. The test
    // above keeps zero alpha out of the division.
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Replaces the old pixel instead of blending over it, so a transparent colour clears it.
    at(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Precondition: (x, y) lies on the canvas, because at() indexes without a check. The fill methods
// clip before they call this.
void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    Premultiplied& d = at(x, y);
    // Half-transparent white at coverage 0.5 gives a = 0.25. Over opaque black the result is 0.25
    // + 0 * 0.75 = 0.25 grey, with alpha 0.25 + 0.75 = 1.
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

// The source colour already carries its alpha, so opacity scales all four channels alike. Opacity
// is not clamped here and should be in 0..1, since a product above 1 would make keep negative.
void Canvas::blendPremultiplied(int x, int y, Premultiplied s, float opacity) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = s.a * opacity;
    if (a <= 0.0f) return;
    Premultiplied& d = at(x, y);
    const float keep = 1.0f - a;
    d.r = s.r * opacity + d.r * keep;
    d.g = s.g * opacity + d.g * keep;
    d.b = s.b * opacity + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    if (shape.empty()) return;
    // The soft edge reaches half a pixel beyond the shape, so the box is widened to take in pixels
    // whose centres lie just outside.
    const Box b = shape.bounds().expanded(1.0f);
    const int x0 = floorWithin(b.x0, 0, width_ - 1);
    const int y0 = floorWithin(b.y0, 0, height_ - 1);
    const int x1 = ceilWithin(b.x1, 0, width_ - 1);
    const int y1 = ceilWithin(b.y1, 0, height_ - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Turns distance at the pixel centre into a one-pixel-wide ramp: -0.5 or less gives
            // full coverage, 0 gives one half, and 0.5 or more gives none.
            const float coverage = clamp01(0.5f - shape.distance(p)) * opacity;
            if (coverage > 0.0f) blend(x, y, paint(p), coverage);
        }
}

// The paint is evaluated at canvas coordinates, not mask coordinates, so a gradient stays put when
// the mask moves. With dx = 10, mask column 0 is painted as x = 10.5.
void Canvas::fill(const Mask& mask, const Paint& paint, float opacity, int dx, int dy) {
    for (int my = 0; my < mask.height(); ++my) {
        const int y = my + dy;
        if (y < 0 || y >= height_) continue;
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int x = mx + dx;
            if (x < 0 || x >= width_) continue;
            const float coverage = mask.at(mx, my) * opacity;
            if (coverage > 0.0f)
                blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), coverage);
        }
    }
}

// Blends rather than overwrites, so a translucent paint lets the existing picture show through.
void Canvas::fillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1.0f);
}

// The offset may be negative or run past the edge, because blendPremultiplied drops pixels that
// miss the canvas.
void Canvas::draw(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) blendPremultiplied(x + sx, y + sy, src.at(sx, sy), opacity);
}

Canvas::Premultiplied Canvas::sampleBilinear(float x, float y) const {
    // Shifts from edge-based to centre-based coordinates: x = 2.5 becomes 2 and returns pixel 2
    // exactly, while x = 3 becomes 2.5 and mixes pixels 2 and 3 equally.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // Floor is needed for points left of the first centre: x = 0.2 gives -0.3, so ix = -1 and tx =
    // 0.7. A plain cast would give 0 and a negative weight.
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    auto get = [this](int px, int py) {
        // Neighbours outside the picture count as transparent, which fades its border instead of
        // repeating the edge pixels.
        return (px < 0 || py < 0 || px >= width_ || py >= height_) ? Premultiplied{} : at(px, py);
    };
    const Premultiplied a = get(ix, iy), b = get(ix + 1, iy), c = get(ix, iy + 1), d = get(ix + 1, iy + 1);
    // Mixing premultiplied values keeps the colour of transparent pixels from tinting their
    // neighbours.
    auto mixp = [](Premultiplied p, Premultiplied q, float t) {
        return Premultiplied{lerp(p.r, q.r, t), lerp(p.g, q.g, t), lerp(p.b, q.b, t), lerp(p.a, q.a, t)};
    };
    return mixp(mixp(a, b, tx), mixp(c, d, tx), ty);
}

void Canvas::drawScaled(const Canvas& src, Box dest, float opacity) {
    if (dest.empty() || src.width_ == 0 || src.height_ == 0) return;
    // Source pixels per destination pixel: a 300-wide source in a 100-wide box gives 3, and so
    // three samples across.
    const float sx = static_cast<float>(src.width_) / dest.width();
    const float sy = static_cast<float>(src.height_) / dest.height();
    // Enough samples per destination pixel to average the source pixels it covers.
    const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 8);
    // The cap limits the work to 64 samples per pixel. Beyond an eightfold reduction the samples
    // lie more than one source pixel apart.
    const int ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 8);
    const int x0 = floorWithin(dest.x0, 0, width_ - 1);
    const int y0 = floorWithin(dest.y0, 0, height_ - 1);
    const int x1 = ceilWithin(dest.x1, 0, width_) - 1;
    const int y1 = ceilWithin(dest.y1, 0, height_) - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Premultiplied sum;
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(nx);
                    const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(ny);
                    // Skipped samples still count in n below, which is what softens a fractional
                    // edge. With dest.x0 = 10.5 and two samples across, pixel 10 loses the one at
                    // 10.25 and keeps the one at 10.75, so it gets half strength.
                    if (px < dest.x0 || px > dest.x1 || py < dest.y0 || py > dest.y1) continue;
                    const Premultiplied s = src.sampleBilinear((px - dest.x0) * sx, (py - dest.y0) * sy);
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            const float n = static_cast<float>(nx * ny);
            blendPremultiplied(x, y, {sum.r / n, sum.g / n, sum.b / n, sum.a / n}, opacity);
        }
}

void Canvas::drawTurned(const Canvas& src, Vec2 centre, float scaleX, float scaleY, float radians, float opacity) {
    // Written as !(scale > 0) so that NaN is rejected along with zero and negative scales, which
    // would spoil the divisions below.
    if (src.width_ == 0 || src.height_ == 0 || !(scaleX > 0.0f) || !(scaleY > 0.0f)) return;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float halfW = static_cast<float>(src.width_) * scaleX * 0.5f;
    const float halfH = static_cast<float>(src.height_) * scaleY * 0.5f;
    // Half the diagonal, so the square searched around the centre holds the picture at any angle.
    // Half sizes of 30 and 40 give a reach of 50.
    const float reach = std::sqrt(halfW * halfW + halfH * halfH);
    const int x0 = floorWithin(centre.x - reach, 0, width_ - 1);
    const int y0 = floorWithin(centre.y - reach, 0, height_ - 1);
    const int x1 = ceilWithin(centre.x + reach, 0, width_) - 1;
    const int y1 = ceilWithin(centre.y + reach, 0, height_) - 1;
    // Two by two samples per destination pixel, each mapped back into the source.
    constexpr int kSamples = 2;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Premultiplied sum;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const float dx = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kSamples - centre.x;
                    const float dy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kSamples - centre.y;
                    // Inverse mapping: turn the offset back, undo the scale, then move the origin
                    // from the centre to the source's top-left corner. At a quarter turn c = 0 and
                    // s = 1, so a point below the centre reads from the right half of the source,
                    // which is a clockwise turn.
                    const float u = (c * dx + s * dy) / scaleX + static_cast<float>(src.width_) * 0.5f;
                    const float v = (-s * dx + c * dy) / scaleY + static_cast<float>(src.height_) * 0.5f;
                    if (u < 0.0f || v < 0.0f || u > static_cast<float>(src.width_) ||
                        v > static_cast<float>(src.height_))
                        continue;
                    const Premultiplied p = src.sampleBilinear(u, v);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            // Always divides by all four samples, so those that missed the source thin out the
            // edge.
            constexpr float n = static_cast<float>(kSamples * kSamples);
            if (sum.a > 0.0f) blendPremultiplied(x, y, {sum.r / n, sum.g / n, sum.b / n, sum.a / n}, opacity);
        }
}

void Canvas::erase(const Mask& mask, int dx, int dy) {
    for (int my = 0; my < mask.height(); ++my)
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int x = mx + dx, y = my + dy;
            if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
            const float keep = 1.0f - mask.at(mx, my);
            Premultiplied& p = at(x, y);
            // Scaling all four channels leaves the straight colour unchanged: a mask value of 0.25
            // keeps three quarters of the alpha.
            p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
        }
}

// The mask is rasterised at this canvas's size, so shape coordinates are canvas coordinates and no
// offset is needed.
void Canvas::erase(const Shape& shape) { erase(Mask::fromShape(shape, width_, height_)); }

void Canvas::fade(float factor) {
    // Clamped, so a factor above 1 leaves the picture as it is instead of strengthening it.
    const float f = clamp01(factor);
    for (Premultiplied& p : pixels_) p = {p.r * f, p.g * f, p.b * f, p.a * f};
}

Mask Canvas::alphaMask() const {
    Mask m(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) m.set(x, y, at(x, y).a);
    return m;
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    // Rounds to nearest, so 0.5 becomes 128. The clamp absorbs ratios that floating-point error or
    // blending pushes slightly above 1.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Premultiplied& p = pixels_[i];
        // Tested after rounding, so alpha below about 0.002 also counts as transparent and the
        // divisions below avoid zero.
        const std::uint8_t a = byte(p.a);
        if (a == 0) continue;  // fully transparent pixels are stored as 0,0,0,0
        out[i * 4 + 0] = byte(p.r / p.a);
        out[i * 4 + 1] = byte(p.g / p.a);
        out[i * 4 + 2] = byte(p.b / p.a);
        out[i * 4 + 3] = a;
    }
    return out;
}

}  // namespace artgen
