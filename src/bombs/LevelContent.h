#pragma once
// The record a level's data file holds: the ground picture and where it
// stands, the bombs of the level in launch order, and its decorations.
//
//   { "ground": "Levels/Level-1-1.png", "position": [2.0, -1.58],
//     "levelBombs": ["Bomb", "GhostBomb"],
//     "decorations": [ {"image": "art/deco_flower.png", "position": [-0.5, -2.4],
//                       "scale": 1.0, "solid": false},
//                      {"image": "art/deco_beam.png", "position": [1.0, 0.4],
//                       "scale": 1.0, "solid": true, "rotation": 20, "stretch": 1.5} ],
//     "extraBomb": {"position": [1.5, 2.0], "prefabBomb": "GreenBomb",
//                   "activationMoment": 0, "numGiftBombs": 2} }
//
// Positions are world positions of the pictures' centres; pictures are drawn
// at 50 pixels per world unit (times a decoration's scale; its width also
// times its optional stretch), turned by its optional rotation (degrees,
// counter-clockwise, about the picture's centre). The extra bomb
// is optional; its activation and gift count have defaults (0 and 1).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace zb {

struct LevelDecoration {
    std::string image;
    engine::Vec2 position{};
    float scale = 1.f;
    bool solid = false;    // bombs bounce off it, mini green bombs stick to it ("LevelImage" layer)
    float rotation = 0.f;  // degrees counter-clockwise about its centre
    float stretch = 1.f;   // its width's factor over the scale
};

// A floating extra bomb (see ExtraBomb): where it floats, the bomb template
// it gives, how many, and when it shows up.
struct LevelExtraBomb {
    // Won bombs fly to queue slots 1..n, so n stays below the slots there are.
    static constexpr int kMostGifts = 4;
    static constexpr int kLatestActivation = 99;

    engine::Vec2 position{};
    std::string prefabBomb;
    int32_t activationMoment = 0;
    int32_t numGiftBombs = 1;
};

struct LevelContent {
    // Far above any level the game ships (a dozen bombs, a few
    // decorations): a record beyond them is refused, not built.
    static constexpr std::size_t kMaxBombs = 64;
    static constexpr std::size_t kMaxDecorations = 256;

    std::string ground;
    engine::Vec2 position{};
    std::vector<std::string> levelBombs;
    std::vector<LevelDecoration> decorations;
    std::optional<LevelExtraBomb> extraBomb;
};

// Reads a level record. A record that lacks the ground, a position or at
// least one bomb, or whose fields have the wrong types, is refused with the
// reason in `error`. Decorations are optional. More bombs or decorations
// than the limits above are refused with the limit in `error`.
// A path relative to the asset root that stays inside it (not absolute, no "..").
bool IsAssetPath(const std::string& path);

std::optional<LevelContent> ParseLevelContent(const nlohmann::json& record, std::string& error);

}  // namespace zb
