/*
 * Turns a level's pieces into a coloured ground picture. The pieces are first rasterised in list
 * order into a GroundMap of coverage and material, with no colours yet. Edge distances and column
 * runs are then measured on that map, tufts are added to it, and a last pass picks a colour per
 * pixel from material, distances and blade flags. The finished picture is converted to bytes to
 * count the opaque pixels and check the frame. The measuring has to come before the tufts, or
 * blades would count as ground and shift the cap and rim.
 */
#include "GroundPainter.h"

#include <algorithm>
#include <cmath>

#include "DistanceField.h"
#include "Font.h"
#include "Noise.h"

namespace artgen {
namespace {

constexpr int kFrame = 2;  // transparent frame kept around the ground

// The band that lies on upward-facing edges: its colour at the surface and
// at its lower side, the line under it and the rim drawn over its surface.
struct CapColours {
    Color top, bottom, lowerEdge, rim;
};
// TopEdge::None also falls into the default and gets snow colours, so callers test for None before
// using the result as a cap. The tables are built once and returned by reference.
const CapColours& capColoursOf(TopEdge edge) {
    static const CapColours kGrass{hex(0x8ee05a), hex(0x4fae32), hex(0x35761f), hex(0x24551a)};
    static const CapColours kSnow{hex(0xffffff), hex(0xd6eefa), hex(0xa9d4ee), hex(0x6fa6cc)};
    static const CapColours kSand{hex(0xf8e2a6), hex(0xeec886), hex(0xc89658), hex(0x9a6a34)};
    switch (edge) {
        case TopEdge::Grass: return kGrass;
        case TopEdge::Sand: return kSand;
        default: return kSnow;
    }
}

// Per-pixel coverage and material, before any colour is chosen.
struct GroundMap {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;
    std::vector<Material> material;
    std::vector<bool> blade;  // grass tufts, painted green whatever lies below

    GroundMap(int w, int h)
        : width(w),
          height(h),
          coverage(static_cast<std::size_t>(w) * h, 0.0f),
          material(static_cast<std::size_t>(w) * h, Material::Soil),
          blade(static_cast<std::size_t>(w) * h, false) {}
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
    // A pixel is solid from half coverage, which is where the shape's edge runs through its
    // centre. Positions off the map count as not solid, so callers may ask about neighbours
    // without checking bounds.
    bool solid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && coverage[at(x, y)] >= 0.5f; }
};

// Places the letters at their rendered size around textCentre, then scales about that same point
// so they stay centred. Letters 40 pixels high with textHeight 60 get scale 1.5. Text without ink
// returns an empty shape before the division by the height.
Shape textShape(const GroundPiece& piece, const Font& font) {
    const Mask letters = font.render(piece.text);
    if (letters.width() == 0) return {};
    // Scale the rendered letters so the inked height matches the request.
    const float scale = piece.textHeight / static_cast<float>(letters.height());
    const Vec2 origin{piece.textCentre.x - letters.width() * 0.5f, piece.textCentre.y - letters.height() * 0.5f};
    return letters.toShape(origin).scaledAbout(piece.textCentre, scale);
}

void rasterise(GroundMap& map, const Shape& shape, Material material, bool hole) {
    const Box b = shape.bounds().expanded(1.0f);
    const int x0 = floorWithin(b.x0, 0, map.width - 1);
    const int y0 = floorWithin(b.y0, 0, map.height - 1);
    const int x1 = ceilWithin(b.x1, 0, map.width - 1);
    const int y1 = ceilWithin(b.y1, 0, map.height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance is negative inside the shape, so coverage falls from 1 to 0 across one
            // pixel: a centre 0.5 inside gives 1, on the edge 0.5, and 0.5 outside 0.
            const float c =
                clamp01(0.5f - shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            if (c <= 0.0f) continue;
            const std::size_t i = map.at(x, y);
            if (hole) {
                // A hole cuts what was drawn before it; a later piece can fill the same place
                // again.
                map.coverage[i] = std::min(map.coverage[i], 1.0f - c);
            } else {
                // Must run before the coverage is raised, as it compares with the old value. A
                // faint edge pixel, say c = 0.3 over full ground, leaves the material below in
                // place.
                if (c >= 0.5f || c > map.coverage[i]) map.material[i] = material;
                map.coverage[i] = std::max(map.coverage[i], c);
            }
        }
}

// Blades of grass standing on the top edge of grass ground.
void growTufts(GroundMap& map, std::uint32_t seed) {
    // Surfaces and clearance are judged on this copy, so a tuft can neither grow on an earlier
    // blade nor be blocked by one.
    const GroundMap before = map;
    int lastTuft = -10;
    for (int x = 0; x < map.width; ++x) {
        for (int y = 1; y < map.height; ++y) {
            if (!before.solid(x, y) || before.solid(x, y - 1)) continue;
            if (before.material[before.at(x, y)] != Material::Grass) continue;
            // lastTuft is shared by all surfaces, so tufts stand at least 3 columns apart even
            // when they grow on different ledges. The start value of -10 lets column 0 have one.
            if (x - lastTuft < 3 || hashUnit(x, y, seed ^ 0x7u) > 0.28f) continue;
            const float tall = 3.0f + 5.0f * hashUnit(x, y, seed ^ 0x9u);
            // Keeps the tip out of the frame at the top: the tip lies at y - tall + 0.5, so with
            // tall = 5.5 row 8 is refused and row 9 puts it at 4.
            if (static_cast<float>(y) - tall < static_cast<float>(kFrame) + 1.0f) continue;
            const float lean = (hashUnit(x, y, seed ^ 0xbu) - 0.5f) * 5.0f;
            // No blade where it would touch ground above (under an overhang).
            bool clear = true;
            // The scan stops at row y - 3, so ground up to two rows higher beside the tuft, as on
            // a slope, doesn't count as an overhang.
            for (int ty = y - static_cast<int>(tall) - 3; ty < y - 2 && clear; ++ty)
                for (int tx = x - 2; tx <= x + 2 && clear; ++tx) clear = !before.solid(tx, ty);
            if (!clear) continue;
            lastTuft = x;
            // The root sits below the surface pixel so that no gap shows under the blade; solid
            // pixels are skipped further down.
            const Vec2 base{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1.5f};
            const Shape bladeShape =
                shapes::polygon({base + Vec2{-1.8f, 0.0f}, base + Vec2{1.8f, 0.0f}, base + Vec2{lean, -tall - 1.0f}});
            const Box b = bladeShape.bounds().expanded(1.0f);
            for (int by = std::max(0, static_cast<int>(b.y0)); by <= std::min(map.height - 1, static_cast<int>(b.y1));
                 ++by)
                for (int bx = std::max(0, static_cast<int>(b.x0));
                     bx <= std::min(map.width - 1, static_cast<int>(b.x1)); ++bx) {
                    const float c = clamp01(
                        0.5f - bladeShape.distance({static_cast<float>(bx) + 0.5f, static_cast<float>(by) + 0.5f}));
                    const std::size_t i = map.at(bx, by);
                    if (c <= 0.0f || before.solid(bx, by)) continue;
                    if (c > map.coverage[i]) {
                        map.coverage[i] = c;
                        map.blade[i] = true;
                        map.material[i] = Material::Grass;
                    }
                }
        }
    }
}

}  // namespace

PaintedGround paintGround(const LevelDescription& level, const Font* font) {
    PaintedGround out;
    const int w = level.width;
    const int h = level.height;
    GroundMap map(w, h);

    for (const GroundPiece& piece : level.pieces) {
        Shape shape = piece.shape;
        if (!piece.text.empty()) {
            if (!font) {
                out.problems.push_back("text \"" + piece.text + "\" skipped: no font");
                continue;
            }
            shape = textShape(piece, *font);
        }
        rasterise(map, shape, piece.material, piece.hole);
    }
    // Distances measured on the ground itself, before tufts are added.
    const std::size_t count = map.coverage.size();
    std::vector<bool> empty(count), topEdge(count);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = map.at(x, y);
            empty[i] = !map.solid(x, y);
            // Solid ground in row 0 counts as a top edge too, since the row above it is off the
            // map.
            topEdge[i] = map.solid(x, y) && !map.solid(x, y - 1);
        }
    const std::vector<float> toEmpty = squaredDistanceToSeeds(empty, w, h);
    const std::vector<float> toTopEdge = squaredDistanceToSeeds(topEdge, w, h);
    // Per column: how far each ground pixel is below the ground's top edge,
    // and above its underside.
    std::vector<int> belowTop(count, 0), aboveBottom(count, 0);
    for (int x = 0; x < w; ++x) {
        int run = 0;
        for (int y = 0; y < h; ++y) {
            // Counts from 1 at the first solid pixel and is 0 outside the ground.
            run = map.solid(x, y) ? run + 1 : 0;
            belowTop[map.at(x, y)] = run;
        }
        run = 0;
        for (int y = h - 1; y >= 0; --y) {
            run = map.solid(x, y) ? run + 1 : 0;
            aboveBottom[map.at(x, y)] = run;
        }
    }
    growTufts(map, level.seed);

    out.picture = Canvas(w, h);
    const std::uint32_t seed = level.seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = map.at(x, y);
            const float coverage = map.coverage[i];
            if (coverage <= 0.0f) continue;
            const Material material = map.material[i];
            const float depth = std::sqrt(toEmpty[i]);
            Color c;
            if (map.blade[i]) {
                c = coverage < 0.9f ? hex(0x2f6e1e) : hex(0x7ad84a);
            } else {
                c = textureAt(material, x, y, seed);
                const TopEdge edge = topEdgeOf(material);
                // The cap follows the surface: a band of even thickness
                // below every upward-facing edge, wavy on its lower side.
                const float capDepth =
                    5.0f + 4.0f * valueNoise(static_cast<float>(x) / 7.0f, static_cast<float>(y) / 7.0f, seed ^ 0x33u);
                const float fromTop = std::sqrt(toTopEdge[i]) + 1.0f;
                // The nearest top edge may belong to a neighbouring ledge. The column test keeps
                // that ledge's cap off a cliff face: with capDepth 7, a pixel 2 from the ledge has
                // fromTop 3, but 40 rows below its own top it exceeds 10 and stays bare.
                const bool onCap =
                    edge != TopEdge::None && fromTop <= capDepth && static_cast<float>(belowTop[i]) <= capDepth + 3.0f;
                if (onCap) {
                    const float t = fromTop / capDepth;
                    const CapColours& cap = capColoursOf(edge);
                    c = mix(cap.top, cap.bottom, t);
                    if (fromTop > capDepth - 1.5f) c = cap.lowerEdge;
                } else {
                    // Darker undersides, a touch of shading towards every edge.
                    const int bottom = aboveBottom[i];
                    // Soft edge pixels below half coverage have bottom 0 and are left out. The
                    // shade fades from -0.22 at the lowest pixel to about -0.03 at the seventh.
                    if (bottom > 0 && bottom <= 7)
                        c = shade(c, -0.22f * (1.0f - static_cast<float>(bottom - 1) / 7.0f));
                    c = shade(c, -0.12f * (1.0f - smoothstep(2.0f, 9.0f, depth)));
                }
                const Color rim = onCap ? capColoursOf(edge).rim : outlineOf(material);
                // Comes last so the rim lies over cap and shading alike: strong on the outermost
                // pixel, weaker on the second.
                if (depth <= 2.0f) c = mix(c, rim, depth <= 1.0f ? 0.9f : 0.55f);
            }
            c.a = coverage;
            out.picture.setPixel(x, y, c);
        }

    // Counting uses the converted bytes, the form in which alpha is compared with kOpaqueAlpha. 50
    // of 255 is about 0.2 coverage, so soft edge pixels that solid() rejects can count here.
    const std::vector<std::uint8_t> bytes = out.picture.toRgba8();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int alpha = bytes[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
            if (alpha < kOpaqueAlpha) continue;
            ++out.opaquePixels;
            if (x < kFrame || y < kFrame || x >= w - kFrame || y >= h - kFrame) out.touchesBorder = true;
        }
    if (out.touchesBorder) out.problems.push_back("ground reaches the picture's edge; leave a 2 pixel frame");
    return out;
}

}  // namespace artgen
