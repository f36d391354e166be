#pragma once
// The record a level's data file holds: the ground picture and where it
// stands, the bombs of the level in launch order, and its decorations.
//
//   { "ground": "Levels/Level-1-1.png", "position": [2.0, -1.58],
//     "levelBombs": ["Bomb", "GhostBomb"],
//     "decorations": [ {"image": "art/deco_flower.png", "position": [-0.5, -2.4],
//                       "scale": 1.0, "solid": false} ] }
//
// Positions are world positions of the pictures' centres; pictures are drawn
// at 50 pixels per world unit (times a decoration's scale).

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
    bool solid = false;  // mini green bombs stick to it ("LevelImage" layer)
};

struct LevelContent {
    std::string ground;
    engine::Vec2 position{};
    std::vector<std::string> levelBombs;
    std::vector<LevelDecoration> decorations;
};

// Reads a level record. A record that lacks the ground, a position or at
// least one bomb, or whose fields have the wrong types, is refused with the
// reason in `error`. Decorations are optional.
// A path relative to the asset root that stays inside it (not absolute, no "..").
bool IsAssetPath(const std::string& path);

std::optional<LevelContent> ParseLevelContent(const nlohmann::json& record, std::string& error);

}  // namespace zb
