/*
 * Stores coverage per pixel as floats in one row-by-row array, and combines, blurs and measures
 * it. Masks and shapes convert both ways: fromShape turns signed distance into a one-pixel ramp,
 * and toShape rebuilds a distance from the coverage, which is how dilated() grows a mask. Pixel x
 * has its centre at x + 0.5 throughout, and distances are negative inside. Combining with a placed
 * mask never resizes the target; what falls outside is ignored.
 */
#include "Mask.h"

#include "DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace artgen {
namespace {

// Averages 2r + 1 pixels with a running sum, so the cost doesn't grow with r. Pixels beyond the
// row count as 0 while the divisor stays the same, so coverage fades at the border. With r = 1,
// the row 0, 1, 0 becomes three times 1/3. `src` and `dst` must differ, since old values are read
// again when they leave the window.
void boxBlurRows(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r) {
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        const float* row = &src[static_cast<std::size_t>(y) * w];
        float* out = &dst[static_cast<std::size_t>(y) * w];
        double sum = 0.0;
        for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < w) ? row[x] : 0.0f;
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<float>(sum) * norm;
            const int add = x + r + 1;
            const int remove = x - r;
            if (add < w) sum += row[add];
            if (remove >= 0) sum -= row[remove];
        }
    }
}

// `w` and `h` are the size of `src`; the result is h wide and w high.
void transpose(const std::vector<float>& src, std::vector<float>& dst, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dst[static_cast<std::size_t>(x) * h + y] = src[static_cast<std::size_t>(y) * w + x];
}

}  // namespace

// The array is sized from the clamped members, which works because they are declared before
// values_. A negative side gives an empty mask.
Mask::Mask(int width, int height, float fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      values_(static_cast<std::size_t>(width_) * height_, fill) {}

Mask Mask::fromShape(const Shape& shape, int width, int height) {
    Mask m(width, height);
    if (shape.empty()) return m;
    // The ramp reaches half a pixel past the boundary, so the box is widened before pixels are
    // picked. Pixels outside it keep coverage 0. A centre 0.2 outside gets 0.3, one on the
    // boundary 0.5.
    const Box b = shape.bounds().expanded(1.0f);
    const int x0 = floorWithin(b.x0, 0, width - 1);
    const int y0 = floorWithin(b.y0, 0, height - 1);
    const int x1 = ceilWithin(b.x1, 0, width - 1);
    const int y1 = ceilWithin(b.y1, 0, height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m.values_[m.index(x, y)] =
                clamp01(0.5f - shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    return m;
}

float Mask::sample(Vec2 p) const {
    const float fx = p.x - 0.5f;
    const float fy = p.y - 0.5f;
    // floor, not a plain cast, so that -0.25 falls between pixels -1 and 0. at() supplies 0 for
    // the outer one, which makes samples fade at the border.
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    const float top = lerp(at(x, y), at(x + 1, y), tx);
    const float bottom = lerp(at(x, y + 1), at(x + 1, y + 1), tx);
    return lerp(top, bottom, ty);
}

void Mask::unite(const Mask& other, int dx, int dy) {
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            float& v = values_[index(tx, ty)];
            // The larger value wins rather than the sum, so drawing the same soft edge twice
            // doesn't thicken it: 0.6 and 0.7 give 0.7.
            v = std::max(v, other.values_[other.index(x, y)]);
        }
}

void Mask::subtract(const Mask& other, int dx, int dy) {
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            float& v = values_[index(tx, ty)];
            // Coverage is capped by what the other mask leaves free: 1 minus 0.3 gives 0.7, while
            // 0.2 stays 0.2.
            v = std::min(v, 1.0f - other.values_[other.index(x, y)]);
        }
}

void Mask::intersect(const Mask& other, int dx, int dy) {
    // Loops over this mask, not the other one, because pixels the other doesn't reach must drop to
    // 0.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float& v = values_[index(x, y)];
            v = std::min(v, other.at(x - dx, y - dy));
        }
}

void Mask::multiply(float factor) {
    for (float& v : values_) v = clamp01(v * factor);
}

// Keeps the size: what moves past an edge is lost and the uncovered strip is 0.
Mask Mask::shifted(int dx, int dy) const {
    Mask m(width_, height_);
    m.unite(*this, dx, dy);
    return m;
}

Mask Mask::blurred(int radius) const {
    if (radius <= 0 || values_.empty()) return *this;
    // Three box passes of a third of the radius approximate a Gaussian.
    const int r = std::max(1, radius / 2);
    std::vector<float> a = values_, b(values_.size()), t(values_.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurRows(a, b, width_, height_, r);
        a.swap(b);
    }
    // Columns are blurred as rows of the transposed image, so width and height trade places until
    // the second transpose. After each pass the swap puts the newest result back into the input
    // buffer.
    transpose(a, t, width_, height_);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurRows(t, b, height_, width_, r);
        t.swap(b);
    }
    Mask m(width_, height_);
    transpose(t, m.values_, height_, width_);
    return m;
}

// Goes through the distance field, and the result keeps this mask's size, so growth past the
// border is cut off.
Mask Mask::dilated(float radius) const { return Mask::fromShape(toShape().grown(radius), width_, height_); }

Mask Mask::inverted() const {
    Mask m = *this;
    for (float& v : m.values_) v = 1.0f - v;
    return m;
}

Shape Mask::toShape(Vec2 origin) const {
    if (values_.empty()) return {};
    const int w = width_, h = height_;
    std::vector<bool> inside(values_.size()), outside(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        inside[i] = values_[i] >= 0.5f;
        outside[i] = !inside[i];
    }
    // One map tells outside pixels how far the inside is, the other the reverse. The boundary runs
    // midway between neighbouring centres, hence the 0.5 taken off below: a full pixel next to an
    // empty one gets -0.5, the empty one 0.5. Partly covered pixels use 0.5 - c, which undoes the
    // ramp of fromShape().
    const std::vector<float> toInside = squaredDistanceToSeeds(inside, w, h);
    const std::vector<float> toOutside = squaredDistanceToSeeds(outside, w, h);
    // Shared so that the returned shape, which captures it, stays valid after this mask is gone.
    auto field = std::make_shared<std::vector<float>>(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const float c = values_[i];
        if (c > 0.0f && c < 1.0f) {
            (*field)[i] = 0.5f - c;  // edge pixels: coverage tells the offset
        } else if (inside[i]) {
            (*field)[i] = -(std::sqrt(toOutside[i]) - 0.5f);
        } else {
            (*field)[i] = std::sqrt(toInside[i]) - 0.5f;
        }
    }
    // Threshold 0 takes in even the faintest edge pixels, which the default would leave out.
    const Box bounds = coveredBounds(0.0f).shifted(origin);
    return Shape(
        [field, w, h, origin](Vec2 p) {
            const float fx = p.x - origin.x - 0.5f;
            const float fy = p.y - origin.y - 0.5f;
            // The cell is held inside the grid, so a point beyond it reads the nearest border
            // values. The overshoot is added afterwards: in a grid 10 wide, fx = 12 adds 3.
            const int x = floorWithin(fx, 0, w - 1);
            const int y = floorWithin(fy, 0, h - 1);
            const int x1 = std::min(x + 1, w - 1);
            const int y1 = std::min(y + 1, h - 1);
            const float tx = clamp01(fx - static_cast<float>(x));
            const float ty = clamp01(fy - static_cast<float>(y));
            const auto& g = *field;
            const float top = lerp(g[y * w + x], g[y * w + x1], tx);
            const float bottom = lerp(g[y1 * w + x], g[y1 * w + x1], tx);
            float d = lerp(top, bottom, ty);
            // Outside the grid, add the distance to the grid's edge.
            const float ox = std::max({0.0f, -fx, fx - static_cast<float>(w - 1)});
            const float oy = std::max({0.0f, -fy, fy - static_cast<float>(h - 1)});
            if (ox > 0.0f || oy > 0.0f) d += std::sqrt(ox * ox + oy * oy);
            return d;
        },
        bounds);
}

// The far edges are exclusive: a single pixel at (3, 4) gives 3, 4, 5 on the lower side in y and
// 3..4 in x. With no pixel above the threshold, a default Box comes back.
Box Mask::coveredBounds(float threshold) const {
    Box b;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (values_[index(x, y)] > threshold)
                b = b.united(Box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                                 static_cast<float>(y + 1)});
    return b;
}

// In pixels, with partial ones counted by their share. Summed in double so that large masks don't
// lose small contributions.
double Mask::area() const {
    double sum = 0.0;
    for (const float v : values_) sum += v;
    return sum;
}

}  // namespace artgen
