#pragma once
// The ground picture of a daily level, painted in integers only: shapes of
// the level language (rectangles, circles, ellipses, polygons, thick lines,
// islands, arches, holes) fill a grid of materials, and the colouring pass
// turns it into pixels with each material's two colours, a hashed grain,
// its own pattern (brick courses, cut blocks, bands), a top edge (grass,
// snow, a drift of sand) and a dark outline. No floating point touches a
// pixel, so a seed paints the same bytes on every machine.

#include <cstdint>
#include <optional>
#include <vector>

#include "support/GroundMaterial.h"

namespace zb {

// One pixel of the picture: no ground, or ground of one material.
using DailyCell = std::optional<GroundMaterial>;

struct IntPoint {
    int x = 0;
    int y = 0;
};

class DailyGround {
public:
    DailyGround(int width, int height, uint32_t grainSeed);

    int width() const { return width_; }
    int height() const { return height_; }

    // The material later shapes are filled with.
    void SetMaterial(GroundMaterial material) { material_ = material; }
    // Later shapes cut holes instead, until a material is set again.
    void CutHoles() { material_.reset(); }

    // Picture pixels, origin top-left, y down.
    void Rect(int x, int y, int w, int h, int cornerRadius = 0);
    void Ellipse(int cx, int cy, int rx, int ry);
    void Circle(int cx, int cy, int r) { Ellipse(cx, cy, r, r); }
    void Polygon(const std::vector<IntPoint>& points);
    void Line(IntPoint a, IntPoint b, int thickness);
    // A floating island: flat top at row `top`, `w` wide around `cx`, its
    // rocky point `h` below the top.
    void Island(int cx, int top, int w, int h);
    // Two legs and a rounded vault in the box, `t` thick, open below.
    void Arch(int x, int y, int w, int h, int t);

    DailyCell At(int x, int y) const;
    int64_t FilledPixels() const;
    // The lowest row with ground (-1 when empty) and the columns it spans.
    int LowestRow() const;

    // RGBA bytes, the top row first; ground is opaque, the rest clear.
    std::vector<uint8_t> Paint() const;

private:
    void Put(int x, int y);

    int width_;
    int height_;
    uint32_t grainSeed_;
    DailyCell material_ = GroundMaterial::Grass;
    std::vector<DailyCell> cells_;
};

}  // namespace zb
