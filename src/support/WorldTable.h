#pragma once
// The worlds of the game, one row each in world order (world number = row
// + 1): the names, the look the art generator paints it with, the world
// card and the sky the game shows, the stars that open it, its number of
// levels and the materials of its daily level's ground. The game and the
// art generator both read this table, so it includes standard headers only.

#include <array>
#include <cstdint>

#include "support/GroundMaterial.h"

namespace zb {

// Which of the generator's painters draws a world's sky, scenery and card.
enum class WorldLook : std::uint8_t { Meadow, Desert, Glacier };

// A colour as red, green, blue fractions.
struct WorldColour {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
};

// The daily level's ground in a world: the mound or island, what lies below
// it, and the three materials its features are drawn from.
struct WorldGround {
    GroundMaterial base;
    GroundMaterial under;
    std::array<GroundMaterial, 3> features;
};

struct WorldRow {
    int number;               // 1 for the first world
    const char* spanishName;  // kept for whoever edits the worlds; not shown
    const char* englishName;
    WorldLook look;
    const char* card;             // art/<card>.png, the level selection's world card
    std::int32_t necessaryStars;  // stars over every world needed to open it
    const char* sky;              // art/<sky>.json, the backdrop and what moves over it
    WorldColour background;       // the camera's colour, seen only without the sky's picture
    int levelCount;               // levels 1..levelCount, the last four opened by keys
    WorldGround dailyGround;
};

// Stars count over every world before the card. World 2 opens with fewer
// stars than a casual player collects playing world 1's sixteen open levels
// once (31.0 on average; 38.0 with its key levels; docs/DIFFICULTY.md).
// World 3: below the 59.9 stars a casual player collects on the sixteen open
// levels of worlds 1 and 2 together (31.0 + 28.9). Night falls over the
// glacier; the desert's sky is warm.
inline constexpr std::array<WorldRow, 3> kWorlds{{
    {.number = 1,
     .spanishName = "Pradera",
     .englishName = "Meadow",
     .look = WorldLook::Meadow,
     .card = "world_1",
     .necessaryStars = 0,
     .sky = "sky_1",
     .background = {0.53f, 0.78f, 0.95f},
     .levelCount = 20,
     .dailyGround = {.base = GroundMaterial::Grass,
                     .under = GroundMaterial::Soil,
                     .features = {GroundMaterial::Stone, GroundMaterial::Brick, GroundMaterial::Wood}}},
    {.number = 2,
     .spanishName = "Desierto",
     .englishName = "Desert",
     .look = WorldLook::Desert,
     .card = "world_2",
     .necessaryStars = 28,
     .sky = "sky_2",
     .background = {0.96f, 0.8f, 0.6f},
     .levelCount = 20,
     .dailyGround = {.base = GroundMaterial::Sand,
                     .under = GroundMaterial::Sandstone,
                     .features = {GroundMaterial::Sandstone, GroundMaterial::Ruin, GroundMaterial::Gold}}},
    {.number = 3,
     .spanishName = "Glaciar",
     .englishName = "Glacier",
     .look = WorldLook::Glacier,
     .card = "world_3",
     .necessaryStars = 52,
     .sky = "sky_3",
     .background = {0.11f, 0.17f, 0.35f},
     .levelCount = 20,
     .dailyGround = {.base = GroundMaterial::Snow,
                     .under = GroundMaterial::PackedIce,
                     .features = {GroundMaterial::PackedIce, GroundMaterial::Ice, GroundMaterial::IceCave}}},
}};

inline constexpr int kWorldCount = static_cast<int>(kWorlds.size());

// The row of `world`, or nullptr when the game has no such world.
constexpr const WorldRow* WorldOf(int world) {
    for (const WorldRow& row : kWorlds)
        if (row.number == world) return &row;
    return nullptr;
}

}  // namespace zb
