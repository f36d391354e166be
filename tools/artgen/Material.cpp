/*
 * Turns a ground material and a pixel position into an opaque colour, and maps materials to their
 * names, top edges and rim colours. textureAt picks one painter per material; each painter builds
 * a base colour from noise or a grid, then overlays details in order, so later steps cover earlier
 * ones. The painters keep no state of their own: the result follows from x, y and the seed. A new
 * material needs a row in kNames and a case in both outlineOf and textureAt, or it falls back to
 * soil's name and texture and the palette outline.
 */
#include "Material.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Noise.h"

namespace artgen {
namespace {

struct Entry {
    Material material;
    std::string_view name;
};
// The array size comes from the shared material count, so too many rows will not compile. Too few
// will: the remaining entries become zero-valued with an empty name, which a lookup of an empty
// string would then match.
constexpr std::array<Entry, zb::kGroundMaterialCount> kNames{{{Material::Grass, "grass"},
                                        {Material::Soil, "soil"},
                                        {Material::Stone, "stone"},
                                        {Material::Brick, "brick"},
                                        {Material::Sand, "sand"},
                                        {Material::Ice, "ice"},
                                        {Material::Wood, "wood"},
                                        {Material::Gold, "gold"},
                                        {Material::Sandstone, "sandstone"},
                                        {Material::Ruin, "ruin"},
                                        {Material::Snow, "snow"},
                                        {Material::PackedIce, "packedice"},
                                        {Material::IceCave, "icecave"}}};

// Converts before the division, because x / 16 in integers would hold the noise constant over
// 16-pixel blocks.
float fx(int v) { return static_cast<float>(v); }

Color soil(int x, int y, std::uint32_t seed) {
    const float n = fractalNoise(fx(x) / 16.0f, fx(y) / 12.0f, 3, seed);
    // Horizontal bands that repeat about every 57 pixels (2 pi times 9); adding the noise to the
    // phase bends them so they don't look ruled.
    const float strata = 0.5f + 0.5f * std::sin(fx(y) / 9.0f + n * 5.0f);
    Color c = mix(hex(0x7a4a2a), hex(0xa46c40), n * 0.8f + strata * 0.25f);
    // Scattered pebbles, lit from the upper left.
    const CellSample pebble = cellNoise(fx(x) / 13.0f, fx(y) / 11.0f, seed ^ 0x51u);
    // The id test keeps only the cells whose id divides by 5, and the distance limit turns each
    // kept cell into a small spot around its centre.
    if (pebble.cellId % 5 == 0 && pebble.nearest < 0.24f) {
        const CellSample above = cellNoise((fx(x) - 1.0f) / 13.0f, (fx(y) - 1.0f) / 11.0f, seed ^ 0x51u);
        // If the pixel one step up and left is outside this pebble, this pixel lies on its
        // upper-left edge. That sample must use the same scales and seed as the first, or the ids
        // could not be compared.
        const bool lit = above.cellId != pebble.cellId || above.nearest >= 0.24f;
        // The dark rim is tested first, so the lit colour shows only within the 0.19 limit.
        c = pebble.nearest > 0.19f ? hex(0x5a3620) : (lit ? hex(0xd2a67a) : hex(0xb08458));
    }
    // Subtracting 0.5 lets the grain go both ways: a hash of 0.75 gives 0.015 towards white, 0.25
    // gives 0.015 towards black.
    return shade(c, (hashUnit(x, y, seed) - 0.5f) * 0.06f);
}

Color stone(int x, int y, std::uint32_t seed) {
    const CellSample cell = cellNoise(fx(x) / 17.0f, fx(y) / 13.0f, seed ^ 0x77u);
    // Where two cells meet, both centres are equally near, so the difference falls to zero there
    // and grows towards the inside of a stone.
    const float seam = cell.second - cell.nearest;
    if (seam < 0.07f) return hex(0x4f4e62);
    // One tint per stone, taken from its id: id 200 leaves 6, and 6 / 96 is 0.0625.
    const float tint = static_cast<float>(cell.cellId % 97) / 96.0f;
    Color c = mix(hex(0x8e95a6), hex(0xa9aab4), tint);
    if (cell.cellId % 5 == 0) c = mix(c, hex(0x9c9284), 0.5f);
    // Each stone is lit from the top left: lighter near its upper seam.
    const float speck = fractalNoise(fx(x) / 5.0f, fx(y) / 5.0f, 2, seed);
    c = shade(c, (speck - 0.5f) * 0.16f);
    // Darkens the band just inside the joint (0.07 to 0.14), which makes the stone look rounded.
    if (seam < 0.14f) c = shade(c, -0.18f);
    return c;
}

Color brick(int x, int y, std::uint32_t seed) {
    constexpr int kRow = 13;
    constexpr int kLength = 28;
    // Floor rather than integer division keeps rows regular above zero too: y = -1 gives row -1
    // and inRow 12. For x = 20, y = 15 the row is 1, the shift 14, the column 1, inRow 2 and inCol
    // 6.
    const int row = static_cast<int>(std::floor(fx(y) / kRow));
    const int shift = (row % 2 == 0) ? 0 : kLength / 2;
    const int col = static_cast<int>(std::floor(fx(x + shift) / kLength));
    const int inRow = y - row * kRow;
    const int inCol = x + shift - col * kLength;
    if (inRow < 2 || inCol < 2) return hex(0xd8c7ae);  // mortar
    const float tint = hashUnit(col, row, seed);
    Color c = mix(hex(0xb8472e), hex(0xd0653e), tint);
    // Rows 0 and 1 were returned as mortar, so 2 is the brick's topmost visible row.
    if (inRow == 2) c = shade(c, 0.18f);
    if (inRow == kRow - 1) c = shade(c, -0.15f);
    return shade(c, (fractalNoise(fx(x) / 4.0f, fx(y) / 4.0f, 2, seed) - 0.5f) * 0.12f);
}

Color sand(int x, int y, std::uint32_t seed) {
    const float n = fractalNoise(fx(x) / 20.0f, fx(y) / 14.0f, 3, seed);
    const float ripple = 0.5f + 0.5f * std::sin((fx(y) + n * 14.0f) / 4.0f);
    Color c = mix(hex(0xe6c275), hex(0xf2d691), n);
    c = shade(c, -ripple * 0.06f);
    return shade(c, (hashUnit(x, y, seed) - 0.5f) * 0.12f);
}

Color ice(int x, int y, std::uint32_t seed) {
    const float n = fractalNoise(fx(x) / 24.0f, fx(y) / 18.0f, 3, seed);
    Color c = mix(hex(0x79c4ea), hex(0xbfeafa), n);
    // Diagonal streaks three pixels wide and 41 apart, moving 3 pixels left for every 5 down. The
    // 1000 keeps the sum positive for moderately negative coordinates; fmod of a negative number
    // is negative or zero and would always pass the test below.
    const float streak = std::fmod(fx(x) + fx(y) * 0.6f + 1000.0f, 41.0f);
    if (streak < 3.0f) c = shade(c, 0.35f);
    const CellSample crack = cellNoise(fx(x) / 30.0f, fx(y) / 24.0f, seed ^ 0x1ceu);
    if (crack.second - crack.nearest < 0.025f) c = shade(c, 0.5f);
    return c;
}

Color wood(int x, int y, std::uint32_t seed) {
    constexpr int kPlank = 14;
    const int plank = static_cast<int>(std::floor(fx(y) / kPlank));
    const int inPlank = y - plank * kPlank;
    if (inPlank == 0) return hex(0x5a3218);
    // Shifts the grain by a different amount in each plank, so it doesn't run on across the gap.
    // The second hash argument, 0 here and 1 for the tint, only separates the two values.
    const float offset = hashUnit(plank, 0, seed) * 100.0f;
    const float grain =
        0.5f + 0.5f * std::sin((fx(x) + offset) / 5.0f + fractalNoise(fx(x) / 30.0f, fx(y) / 6.0f, 2, seed) * 9.0f);
    Color c = mix(hex(0xa86a34), hex(0xc58a4e), grain * 0.7f + hashUnit(plank, 1, seed) * 0.3f);
    if (inPlank == 1) c = shade(c, 0.15f);
    return c;
}

Color gold(int x, int y, std::uint32_t seed) {
    const float band = 0.5f + 0.5f * std::sin((fx(x) - fx(y) * 0.8f) / 10.0f);
    Color c = mix(hex(0xf0a81c), hex(0xffe066), band);
    const float n = fractalNoise(fx(x) / 8.0f, fx(y) / 8.0f, 2, seed);
    c = shade(c, (n - 0.5f) * 0.15f);
    // Dividing by 3 gives neighbouring pixels the same hash, so a sparkle is a 3 x 3 block instead
    // of a single dot.
    if (hashUnit(x / 3, y / 3, seed) > 0.992f) c = hex(0xfffbe0);
    return c;
}

// Layered rock: wavy bands of ochre and cream, a few dark bedding cracks.
Color sandstone(int x, int y, std::uint32_t seed) {
    const float warp = fractalNoise(fx(x) / 40.0f, fx(y) / 30.0f, 2, seed) * 10.0f;
    const float layer = (fx(y) + warp) / 9.0f;
    // The whole part numbers the layer and the fraction is the depth within it: with no warp, y =
    // 20 gives 2.22, so band 2 at depth 0.22.
    const int band = static_cast<int>(std::floor(layer));
    const float tint = hashUnit(band, 7, seed ^ 0x5a5u);
    Color c = mix(hex(0xd99a5b), hex(0xf0c98a), tint);
    if (band % 3 == 0) c = mix(c, hex(0xc47f4a), 0.45f);
    const float inBand = layer - static_cast<float>(band);
    if (inBand < 0.12f) c = shade(c, 0.12f);                                              // lit upper lip of a layer
    if (inBand > 0.9f) c = shade(c, -0.16f);                                              // shadowed step below it
    // Hashing x / 9 with the band makes the crack come and go in 9-pixel stretches. It replaces
    // the shadow colour set just before.
    if (inBand > 0.94f && hashUnit(x / 9, band, seed ^ 0x3u) < 0.45f) c = hex(0x8e5a30);  // bedding crack
    const float grain = fractalNoise(fx(x) / 3.0f, fx(y) / 3.0f, 2, seed ^ 0x99u);
    return shade(c, (grain - 0.5f) * 0.14f);
}

// Cut blocks of a ruined wall: big ashlars in staggered rows with worn,
// shaded joints, cracks and chipped corners.
Color ruin(int x, int y, std::uint32_t seed) {
    constexpr int kRow = 20;
    constexpr int kLength = 38;
    const int row = static_cast<int>(std::floor(fx(y) / kRow));
    // Each row gets its own shift of 0 to 37 pixels, unlike the fixed half-length stagger of
    // brick.
    const int shift = static_cast<int>(hashUnit(row, 3, seed) * kLength);
    const int col = static_cast<int>(std::floor(fx(x + shift) / kLength));
    const int inRow = y - row * kRow;
    const int inCol = x + shift - col * kLength;
    // Distance to the nearest side of the block, 0 on its outermost pixels. Both neighbours
    // contribute one such pixel, so a joint is two pixels wide.
    const int edge = std::min({inRow, kRow - 1 - inRow, inCol, kLength - 1 - inCol});
    if (edge < 1) return hex(0x7c5530);  // joint
    const float tint = hashUnit(col, row, seed ^ 0x21u);
    Color c = mix(hex(0xcf9f66), hex(0xe8c48c), tint);
    if (hashUnit(col, row, seed ^ 0x77u) < 0.18f) c = mix(c, hex(0xb98654), 0.6f);  // a weathered block
    // Rounded, worn faces: light along the top and left, dark along the bottom and right.
    if (inRow <= 2 || inCol <= 2) c = shade(c, 0.16f);
    // Runs after the lightening, so the top-right and bottom-left corners receive both.
    if (kRow - 1 - inRow <= 2 || kLength - 1 - inCol <= 2) c = shade(c, -0.2f);
    const CellSample crack = cellNoise(fx(x) / 15.0f, fx(y) / 11.0f, seed ^ 0x3c3u);
    if (crack.cellId % 4 == 0 && crack.second - crack.nearest < 0.045f) c = hex(0x80582f);
    const float pits = fractalNoise(fx(x) / 4.0f, fx(y) / 4.0f, 2, seed ^ 0x12u);
    if (pits > 0.78f) c = shade(c, -0.14f);
    return shade(c, (hashUnit(x, y, seed) - 0.5f) * 0.06f);
}

// Soft snow: white with cool blue hollows and a few glints.
Color snow(int x, int y, std::uint32_t seed) {
    const float n = fractalNoise(fx(x) / 22.0f, fx(y) / 16.0f, 3, seed);
    // The smoothstep flattens noise below 0.25 and above 0.75, leaving plain hollows and plain
    // white with a soft change between them.
    Color c = mix(hex(0xd3e6f5), hex(0xf8fcff), smoothstep(0.25f, 0.75f, n));
    const float drift = 0.5f + 0.5f * std::sin((fx(y) + n * 18.0f) / 7.0f);
    c = shade(c, -drift * 0.05f);
    if (hashUnit(x, y, seed ^ 0x5eu) > 0.995f) c = hex(0xffffff);
    return c;
}

// Packed ice: horizontal bands of blue with trapped white bubbles.
Color packedIce(int x, int y, std::uint32_t seed) {
    const float warp = fractalNoise(fx(x) / 50.0f, fx(y) / 20.0f, 2, seed) * 12.0f;
    const float band = 0.5f + 0.5f * std::sin((fx(y) + warp) / 6.0f);
    Color c = mix(hex(0x5aa6d8), hex(0x9fd4f0), band);
    const float n = fractalNoise(fx(x) / 12.0f, fx(y) / 12.0f, 2, seed ^ 0x4u);
    c = shade(c, (n - 0.5f) * 0.18f);
    const CellSample bubble = cellNoise(fx(x) / 7.0f, fx(y) / 7.0f, seed ^ 0xb0bu);
    // Mixing at 0.75 lets a quarter of the band colour through, so the bubble looks embedded in
    // the ice.
    if (bubble.cellId % 6 == 0 && bubble.nearest < 0.14f) c = mix(c, hex(0xeaf8ff), 0.75f);
    return c;
}

// The wall of an ice cave: deep blue glassy facets with pale ridges between
// them and a glow of light deep inside.
Color iceCave(int x, int y, std::uint32_t seed) {
    const CellSample facet = cellNoise(fx(x) / 26.0f, fx(y) / 20.0f, seed ^ 0xcafu);
    const float tint = static_cast<float>(facet.cellId % 89) / 88.0f;
    Color c = mix(hex(0x1d4f86), hex(0x2f79b0), tint);
    // Each facet lighter towards its upper left, like a cut crystal.
    const CellSample above = cellNoise((fx(x) - 3.0f) / 26.0f, (fx(y) - 3.0f) / 20.0f, seed ^ 0xcafu);
    // A different cell three pixels up and left means this pixel is near the facet's upper-left
    // border, so only that strip is lightened.
    if (above.cellId != facet.cellId) c = shade(c, 0.22f);
    const float ridge = facet.second - facet.nearest;
    if (ridge < 0.05f) c = mix(c, hex(0x9fe0ff), 0.7f);
    const float glow = fractalNoise(fx(x) / 60.0f, fx(y) / 45.0f, 2, seed ^ 0x61u);
    // The glow starts at noise 0.6 and never replaces more than 35 % of the facet colour.
    c = mix(c, hex(0x5fd0f0), smoothstep(0.6f, 0.9f, glow) * 0.35f);
    return shade(c, (hashUnit(x, y, seed) - 0.5f) * 0.05f);
}

}  // namespace

// Matches the exact lower-case spelling; an unknown name gives an empty result, leaving the caller
// to choose a default.
std::optional<Material> materialFromName(std::string_view name) {
    for (const Entry& e : kNames)
        if (e.name == name) return e.material;
    return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view materialName(Material material) {
    for (const Entry& e : kNames)
        if (e.material == material) return e.name;
    return "soil";
}

// Materials not listed get no top edge, including plain sand, packed ice and the ice cave.
TopEdge topEdgeOf(Material material) {
    switch (material) {
        case Material::Grass: return TopEdge::Grass;
        case Material::Ice:
        case Material::Snow: return TopEdge::Snow;
        case Material::Sandstone: return TopEdge::Sand;
        default: return TopEdge::None;
    }
}

// There is no default case, so compilers that check enum switches can warn when a material is left
// out; the final return covers values that match no case.
Color outlineOf(Material material) {
    switch (material) {
        case Material::Grass:
        case Material::Soil: return hex(0x3e2414);
        case Material::Stone: return hex(0x33324a);
        case Material::Brick: return hex(0x4a1c14);
        case Material::Sand: return hex(0x7a5422);
        case Material::Ice: return hex(0x245a8a);
        case Material::Wood: return hex(0x3e2210);
        case Material::Gold: return hex(0x7a4a08);
        case Material::Sandstone: return hex(0x6e3f1e);
        case Material::Ruin: return hex(0x5e3d1e);
        case Material::Snow: return hex(0x6f95bd);
        case Material::PackedIce: return hex(0x1f4f7e);
        case Material::IceCave: return hex(0x0c2542);
    }
    return palette::kOutline;
}

// Grass shares the soil texture and differs through its top edge. x and y must come from one
// continuous grid across the picture, since the patterns and the lit-edge tests rely on
// neighbouring coordinates.
Color textureAt(Material material, int x, int y, std::uint32_t seed) {
    switch (material) {
        case Material::Grass:
        case Material::Soil: return soil(x, y, seed);
        case Material::Stone: return stone(x, y, seed);
        case Material::Brick: return brick(x, y, seed);
        case Material::Sand: return sand(x, y, seed);
        case Material::Ice: return ice(x, y, seed);
        case Material::Wood: return wood(x, y, seed);
        case Material::Gold: return gold(x, y, seed);
        case Material::Sandstone: return sandstone(x, y, seed);
        case Material::Ruin: return ruin(x, y, seed);
        case Material::Snow: return snow(x, y, seed);
        case Material::PackedIce: return packedIce(x, y, seed);
        case Material::IceCave: return iceCave(x, y, seed);
    }
    return soil(x, y, seed);
}

}  // namespace artgen
