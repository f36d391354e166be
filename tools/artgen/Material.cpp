#include "Material.h"

#include <array>
#include <cmath>

#include "Noise.h"

namespace artgen {
namespace {

struct Entry {
    Material material;
    std::string_view name;
};
constexpr std::array<Entry, 8> kNames{{{Material::Grass, "grass"},
                                       {Material::Soil, "soil"},
                                       {Material::Stone, "stone"},
                                       {Material::Brick, "brick"},
                                       {Material::Sand, "sand"},
                                       {Material::Ice, "ice"},
                                       {Material::Wood, "wood"},
                                       {Material::Gold, "gold"}}};

float fx(int v) { return static_cast<float>(v); }

Color soil(int x, int y, std::uint32_t seed) {
    const float n = fractalNoise(fx(x) / 16.0f, fx(y) / 12.0f, 3, seed);
    const float strata = 0.5f + 0.5f * std::sin(fx(y) / 9.0f + n * 5.0f);
    Color c = mix(hex(0x7a4a2a), hex(0xa46c40), n * 0.8f + strata * 0.25f);
    // Scattered pebbles, lit from the upper left.
    const CellSample pebble = cellNoise(fx(x) / 13.0f, fx(y) / 11.0f, seed ^ 0x51u);
    if (pebble.cellId % 5 == 0 && pebble.nearest < 0.24f) {
        const CellSample above = cellNoise((fx(x) - 1.0f) / 13.0f, (fx(y) - 1.0f) / 11.0f, seed ^ 0x51u);
        const bool lit = above.cellId != pebble.cellId || above.nearest >= 0.24f;
        c = pebble.nearest > 0.19f ? hex(0x5a3620) : (lit ? hex(0xd2a67a) : hex(0xb08458));
    }
    return shade(c, (hashUnit(x, y, seed) - 0.5f) * 0.06f);
}

Color stone(int x, int y, std::uint32_t seed) {
    const CellSample cell = cellNoise(fx(x) / 17.0f, fx(y) / 13.0f, seed ^ 0x77u);
    const float seam = cell.second - cell.nearest;
    if (seam < 0.07f) return hex(0x4f4e62);
    const float tint = static_cast<float>(cell.cellId % 97) / 96.0f;
    Color c = mix(hex(0x8e95a6), hex(0xa9aab4), tint);
    if (cell.cellId % 5 == 0) c = mix(c, hex(0x9c9284), 0.5f);
    // Each stone is lit from the top left: lighter near its upper seam.
    const float speck = fractalNoise(fx(x) / 5.0f, fx(y) / 5.0f, 2, seed);
    c = shade(c, (speck - 0.5f) * 0.16f);
    if (seam < 0.14f) c = shade(c, -0.18f);
    return c;
}

Color brick(int x, int y, std::uint32_t seed) {
    constexpr int kRow = 13;
    constexpr int kLength = 28;
    const int row = static_cast<int>(std::floor(fx(y) / kRow));
    const int shift = (row % 2 == 0) ? 0 : kLength / 2;
    const int col = static_cast<int>(std::floor(fx(x + shift) / kLength));
    const int inRow = y - row * kRow;
    const int inCol = x + shift - col * kLength;
    if (inRow < 2 || inCol < 2) return hex(0xd8c7ae);  // mortar
    const float tint = hashUnit(col, row, seed);
    Color c = mix(hex(0xb8472e), hex(0xd0653e), tint);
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
    if (hashUnit(x / 3, y / 3, seed) > 0.992f) c = hex(0xfffbe0);
    return c;
}

}  // namespace

std::optional<Material> materialFromName(std::string_view name) {
    for (const Entry& e : kNames)
        if (e.name == name) return e.material;
    return std::nullopt;
}

std::string_view materialName(Material material) {
    for (const Entry& e : kNames)
        if (e.material == material) return e.name;
    return "soil";
}

TopEdge topEdgeOf(Material material) {
    switch (material) {
        case Material::Grass: return TopEdge::Grass;
        case Material::Ice: return TopEdge::Snow;
        default: return TopEdge::None;
    }
}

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
    }
    return palette::kOutline;
}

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
    }
    return soil(x, y, seed);
}

}  // namespace artgen
