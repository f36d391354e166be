/*
 * Fills a grid that holds one optional material per pixel, then turns that grid into RGBA bytes.
 * The shape methods test pixel by pixel and write through Put with the current material, where an
 * empty material erases, so later shapes overwrite earlier ones and the order of calls decides the
 * picture. Paint only reads the finished grid, since a pixel's colour depends on its neighbours
 * and on how much ground lies above it. Whatever looks random is a hash of coordinates and the
 * grain seed, so painting again gives the same bytes.
 */
#include "level/daily/DailyGround.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "level/daily/DailyRandom.h"

namespace zb {

namespace {

// Clear pixels kept around the ground.
constexpr int kMargin = 2;
// Rows of the top edge (grass, snow, drift) below open sky.
constexpr int kTopRows = 7;

// Channels are int, not bytes, so that sums may pass below 0 or above 255 until Shade clamps them.
struct Rgb {
    int r, g, b;
};

// Splits 0xRRGGBB: 0x7a4a2a gives 122, 74, 42.
constexpr Rgb Hex(uint32_t v) {
    return {static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff), static_cast<int>(v & 0xff)};
}

struct MaterialLook {
    Rgb dark;
    Rgb light;
    Rgb outline;
    Rgb top;  // the top edge's colour; equal to dark when it has none
    bool hasTop;
};

// Indexed by GroundMaterial; the colours of the shipped levels' materials.
constexpr std::array<MaterialLook, kGroundMaterialCount> kLooks{{
    {Hex(0x7a4a2a), Hex(0xa46c40), Hex(0x3e2414), Hex(0x5dbb3b), true},   // Grass
    {Hex(0x7a4a2a), Hex(0xa46c40), Hex(0x3e2414), Hex(0x7a4a2a), false},  // Soil
    {Hex(0x8e95a6), Hex(0xa9aab4), Hex(0x33324a), Hex(0x8e95a6), false},  // Stone
    {Hex(0xb8472e), Hex(0xd0653e), Hex(0x4a1c14), Hex(0xb8472e), false},  // Brick
    {Hex(0xe6c275), Hex(0xf2d691), Hex(0x7a5422), Hex(0xe6c275), false},  // Sand
    {Hex(0x79c4ea), Hex(0xbfeafa), Hex(0x245a8a), Hex(0xf4f9ff), true},   // Ice
    {Hex(0xa86a34), Hex(0xc58a4e), Hex(0x3e2210), Hex(0xa86a34), false},  // Wood
    {Hex(0xf0a81c), Hex(0xffe066), Hex(0x7a4a08), Hex(0xf0a81c), false},  // Gold
    {Hex(0xd99a5b), Hex(0xf0c98a), Hex(0x6e3f1e), Hex(0xf2d691), true},   // Sandstone
    {Hex(0xcf9f66), Hex(0xe8c48c), Hex(0x5e3d1e), Hex(0xcf9f66), false},  // Ruin
    {Hex(0xd3e6f5), Hex(0xf8fcff), Hex(0x6f95bd), Hex(0xffffff), true},   // Snow
    {Hex(0x5aa6d8), Hex(0x9fd4f0), Hex(0x1f4f7e), Hex(0x5aa6d8), false},  // PackedIce
    {Hex(0x1d4f86), Hex(0x2f79b0), Hex(0x0c2542), Hex(0x1d4f86), false},  // IceCave
}};

// Weight 0 gives a, and only 256 would give b; the hashes and noise stop at 255. The division
// truncates towards zero, so small steps vanish both ways: Mix(10, 9, 128) stays 10 and Mix(9, 10,
// 128) stays 9.
int Mix(int a, int b, int t256) { return a + (b - a) * t256 / 256; }

Rgb MixRgb(Rgb a, Rgb b, int t256) { return {Mix(a.r, b.r, t256), Mix(a.g, b.g, t256), Mix(a.b, b.b, t256)}; }

Rgb Shade(Rgb c, int delta) {
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return {clamp(c.r + delta), clamp(c.g + delta), clamp(c.b + delta)};
}

int Hash256(int x, int y, uint32_t seed) {
    // The casts through uint32_t keep a negative coordinate's sign bits out of the other
    // coordinate's half. The low byte makes the result 0..255.
    return static_cast<int>(MixBits((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^ static_cast<uint32_t>(y) ^
                                    (static_cast<uint64_t>(seed) << 17)) &
                            0xffu);
}

// Smooth value noise 0..255 on cells of `cell` pixels, bilinear in integers.
int ValueNoise(int x, int y, int cell, uint32_t seed) {
    const int cx = x / cell, cy = y / cell;
    // The offset inside the cell as a weight in 256ths: x = 15 with cells of 12 is cell 1, offset
    // 3, weight 64. Neighbouring cells hash the same shared corners, so no step shows between
    // them. Coordinates must not be negative, as / and % would then truncate the wrong way.
    const int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    const int a = Hash256(cx, cy, seed), b = Hash256(cx + 1, cy, seed);
    const int c = Hash256(cx, cy + 1, seed), d = Hash256(cx + 1, cy + 1, seed);
    return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
}

// Whether (x, y) is a seam of courses `h` high whose blocks are `w` wide,
// every other course shifted by half a block.
bool CourseSeam(int x, int y, int w, int h) {
    const int course = y / h;
    // With blocks of 22 by 11, course 0 has upright seams at x = 0, 22, 44 and course 1 at x = 11,
    // 33.
    const int shifted = x + (course % 2) * (w / 2);
    return y % h == 0 || shifted % w == 0;
}

Rgb Texture(GroundMaterial m, int x, int y, uint32_t seed) {
    const MaterialLook& look = kLooks[static_cast<size_t>(m)];
    // A step of -8..7 per pixel, added after the two colours are mixed.
    const int grain = Hash256(x, y, seed) / 16 - 8;
    int t = ValueNoise(x, y, 12, seed);
    switch (m) {
        case GroundMaterial::Brick:
            if (CourseSeam(x, y, 22, 11)) return Shade(look.outline, 40);
            // Repeats CourseSeam's shift and sizes, so the hash is one value for a whole brick. If
            // the numbers here and there differ, the tone changes in the middle of a brick.
            t = Hash256((x + (y / 11 % 2) * 11) / 22, y / 11, seed);
            break;
        case GroundMaterial::Ruin:
            if (CourseSeam(x, y, 40, 22)) return Shade(look.outline, 50);
            t = Hash256((x + (y / 22 % 2) * 20) / 40, y / 22, seed ^ 7u);
            break;
        // Scaling y by 8 squeezes the noise cells to 32 wide and 4 high, which reads as grain
        // running sideways; the second hash gives each band of ten rows its own tone.
        case GroundMaterial::Wood: t = (ValueNoise(x, y * 8, 32, seed) + Hash256(0, y / 10, seed)) / 2; break;
        case GroundMaterial::Sandstone:
        case GroundMaterial::PackedIce: t = (ValueNoise(x / 6, y, 6, seed) + Hash256(0, y / 7, seed)) / 2; break;
        case GroundMaterial::Stone:
            t = ValueNoise(x, y, 16, seed);
            // Noise values 0, 1, 37, 38, 74, 75 and so on follow contour lines of the smooth
            // noise, so they draw thin winding cracks.
            if (t % 37 < 2) return Shade(look.outline, 30);
            break;
        // Stripes of nine rows: rows 0 to 4 give at most 113 and take weight 60, rows 5 to 8 give
        // 142 or more and take 200.
        case GroundMaterial::Gold: t = (y * 256 / 9) % 256 > 128 ? 200 : 60; break;
        default: break;
    }
    return Shade(MixRgb(look.dark, look.light, t), grain);
}

}  // namespace

// The cells start empty and are counted from the clamped sizes, which works because width_ and
// height_ are declared before cells_.
DailyGround::DailyGround(int width, int height, uint32_t grainSeed)
    : width_(std::max(width, 16)),
      height_(std::max(height, 16)),
      grainSeed_(grainSeed),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

void DailyGround::Put(int x, int y) {
    // Clips every shape, so callers may draw past the picture. The clear margin also means ground
    // never touches the border.
    if (x < kMargin || y < kMargin || x >= width_ - kMargin || y >= height_ - kMargin) return;
    cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = material_;
}

DailyCell DailyGround::At(int x, int y) const {
    // Outside counts as open sky, which lets Paint look at all four neighbours without bounds
    // checks.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void DailyGround::Rect(int x, int y, int w, int h, int r) {
    r = std::clamp(r, 0, std::min(w, h) / 2);
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            // Corners outside the quarter circles of radius r stay empty.
            const int dx = px < x + r ? x + r - px : (px >= x + w - r ? px - (x + w - r - 1) : 0);
            const int dy = py < y + r ? y + r - py : (py >= y + h - r ? py - (y + h - r - 1) : 0);
            // dx and dy run from r at the outermost pixel to 1 at the corner square's inner side,
            // and are 0 elsewhere. With r = 4 the pixel at (4, 0) stays, as 16 <= 16, and (4, 1)
            // goes, as 17 > 16. With r = 0 every pixel passes.
            if (dx * dx + dy * dy <= r * r) Put(px, py);
        }
    }
}

void DailyGround::Ellipse(int cx, int cy, int rx, int ry) {
    // Arch relies on this: an inner vault with no radius left simply cuts nothing.
    if (rx <= 0 || ry <= 0) return;
    const int64_t rx2 = int64_t{rx} * rx, ry2 = int64_t{ry} * ry;
    for (int py = cy - ry; py <= cy + ry; ++py) {
        for (int px = cx - rx; px <= cx + rx; ++px) {
            const int64_t dx = px - cx, dy = py - cy;
            // The ellipse equation multiplied out to avoid division. It needs 64 bits: two radii
            // of 220 already give 2342560000 on the right.
            if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) Put(px, py);
        }
    }
}

void DailyGround::Polygon(const std::vector<IntPoint>& points) {
    if (points.size() < 3) return;
    int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const IntPoint& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Even-odd test at pixel centres, in doubled coordinates so that no
    // centre lies on an edge's row.
    for (int py = minY; py <= maxY; ++py) {
        const int64_t sy = 2 * int64_t{py} + 1;
        for (int px = minX; px <= maxX; ++px) {
            const int64_t sx = 2 * int64_t{px} + 1;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const int64_t xi = 2 * int64_t{points[i].x}, yi = 2 * int64_t{points[i].y};
                const int64_t xj = 2 * int64_t{points[j].x}, yj = 2 * int64_t{points[j].y};
                // Skips edges that do not cross this row. Horizontal edges always fall out here,
                // so yj - yi is never 0 below.
                if ((yi > sy) == (yj > sy)) continue;
                // sx < xi + (sy - yi) * (xj - xi) / (yj - yi), without dividing.
                const int64_t lhs = (sx - xi) * (yj - yi);
                const int64_t rhs = (sy - yi) * (xj - xi);
                // Multiplying by a negative yj - yi turns the comparison round, hence the two
                // forms. The winding of the points does not matter.
                if (yj > yi ? lhs < rhs : lhs > rhs) inside = !inside;
            }
            if (inside) Put(px, py);
        }
    }
}

void DailyGround::Line(IntPoint a, IntPoint b, int thickness) {
    // The radius is whole pixels and at least 1, so thicknesses 1 to 3 draw alike.
    const int64_t r = std::max(1, thickness / 2);
    const int64_t ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    const int minX = std::min(a.x, b.x) - static_cast<int>(r), maxX = std::max(a.x, b.x) + static_cast<int>(r);
    const int minY = std::min(a.y, b.y) - static_cast<int>(r), maxY = std::max(a.y, b.y) + static_cast<int>(r);
    for (int py = minY; py <= maxY; ++py) {
        for (int px = minX; px <= maxX; ++px) {
            const int64_t dx = px - a.x, dy = py - a.y;
            const int64_t along = dx * ex + dy * ey;
            bool near;
            // `along` is the position on the segment scaled by its squared length. Before a or
            // past b the distance to that end counts, which rounds the ends; a segment of no
            // length becomes a disc.
            if (len2 == 0 || along <= 0) {
                near = dx * dx + dy * dy <= r * r;
            } else if (along >= len2) {
                const int64_t fx = px - b.x, fy = py - b.y;
                near = fx * fx + fy * fy <= r * r;
            } else {
                // The cross product is the distance times the length, so squares are compared
                // without a root. From (0, 0) to (10, 0) with r = 3, the pixel (5, 3) gives 900 <=
                // 900 and is drawn.
                const int64_t cross = dx * ey - dy * ex;
                near = cross * cross <= r * r * len2;
            }
            if (near) Put(px, py);
        }
    }
}

void DailyGround::Island(int cx, int top, int w, int h) {
    const int half = w / 2;
    // The slab reaches below row h / 4, where the polygon starts, so the two overlap without a
    // gap. With w = 120 and h = 60 the slab has 20 rows, and the underside narrows from 120 to 80
    // at row 40 and 30 at row 60.
    Rect(cx - half, top, w, std::max(h / 3, 12), 6);
    // A blunt underside: a thin point far below would keep its last
    // crumbs out of the bombs' reach.
    Polygon({{cx - half, top + h / 4},
             {cx + half, top + h / 4},
             {cx + half * 2 / 3, top + h * 2 / 3},
             {cx + half / 4, top + h},
             {cx - half / 4, top + h},
             {cx - half * 2 / 3, top + h * 2 / 3}});
}

void DailyGround::Arch(int x, int y, int w, int h, int t) {
    const int rx = w / 2, ry = std::min(h / 2, rx);
    const DailyCell material = material_;
    Ellipse(x + rx, y + ry, rx, ry);
    Rect(x, y + ry, w, h - ry);
    // The opening: an inner vault and the space between the legs.
    material_.reset();
    // The cut also removes ground drawn here earlier. For w = 100, h = 70, t = 30 the radii 50 and
    // 35 shrink to 20 and 5, leaving a crown 30 thick over a gap 40 wide.
    Ellipse(x + rx, y + ry, rx - t, ry - t);
    Rect(x + t, y + ry, w - 2 * t, h - ry);
    // Put back so that later shapes fill again instead of cutting.
    material_ = material;
}

int64_t DailyGround::FilledPixels() const {
    return std::count_if(cells_.begin(), cells_.end(), [](const DailyCell& cell) { return cell.has_value(); });
}

int DailyGround::LowestRow() const {
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y)) return y;
        }
    }
    return -1;
}

std::vector<uint8_t> DailyGround::Paint() const {
    std::vector<uint8_t> rgba(cells_.size() * 4, 0);
    for (int x = 0; x < width_; ++x) {
        int depth = 0;  // rows of ground above this pixel since the last open sky
        for (int y = 0; y < height_; ++y) {
            const DailyCell cell = At(x, y);
            if (!cell) {
                // Each stretch of ground below a gap starts anew, so the floor of a hole gets its
                // own top edge.
                depth = 0;
                continue;
            }
            const GroundMaterial m = *cell;
            const MaterialLook& look = kLooks[static_cast<size_t>(m)];
            const bool edge = !At(x - 1, y) || !At(x + 1, y) || !At(x, y - 1) || !At(x, y + 1);
            // The top edge's lower border is ragged, by a hashed row or two.
            const int topRows = kTopRows + Hash256(x / 3, 0, grainSeed_) % 3 - 1;
            Rgb c;
            if (edge) {
                c = look.outline;
            } else if (look.hasTop && depth < topRows) {
                // Depth 0 has open sky above and is already outline, so the brighter step falls on
                // depth 1 alone. Depth counts ground of any material, so grass buried under eight
                // or more rows shows no top edge.
                c = Shade(look.top, depth < 2 ? 18 : Hash256(x, y, grainSeed_) / 32 - 4);
            } else {
                c = Texture(m, x, y, grainSeed_);
                // Ground just under a top edge is in its shade.
                if (look.hasTop && depth < topRows + 3) c = Shade(c, -24);
            }
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            // Each channel fits a byte, since Shade clamps and Hex masks.
            rgba[at] = static_cast<uint8_t>(c.r);
            rgba[at + 1] = static_cast<uint8_t>(c.g);
            rgba[at + 2] = static_cast<uint8_t>(c.b);
            rgba[at + 3] = 255;
            ++depth;
        }
    }
    return rgba;
}

}  // namespace zb
