#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Material.h"
#include "Shape.h"

namespace artgen {

// One piece of a ground picture: a shape that adds ground of a material, or
// (a hole) removes ground. Text pieces keep their letters and are turned
// into a shape when painted, since that needs the font.
struct GroundPiece {
    Shape shape;
    std::string text;
    Vec2 textCentre;
    float textHeight = 0.0f;
    Material material = Material::Soil;
    bool hole = false;
};

// A decoration standing on the picture: `foot` is where the bottom centre of
// its image touches the ground, in picture pixels, before it is turned
// `turn` degrees counter-clockwise about its centre; `stretch` widens it.
// Solid ones are level-image objects: bombs bounce off them and mini green
// bombs stick to them.
struct DecorationPlacement {
    std::string name;
    Vec2 foot;
    float scale = 1.0f;
    bool solid = false;
    float turn = 0.0f;
    float stretch = 1.0f;
};

// A floating extra bomb: its centre in picture pixels (it may stand outside
// the picture, in the air around it), the kind of bomb it gives, how many,
// and when it shows up (-1 at once, m when the (m + 1)-th bomb is hooked).
struct ExtraBombPlacement {
    Vec2 centre;
    std::string kind = "Bomb";
    int activationMoment = 0;
    int gifts = 1;
};

// Everything one level file says. Picture coordinates are pixels with the
// origin at the top-left corner and y pointing down, like a paint program.
struct LevelDescription {
    int world = 1;
    int level = 1;
    int width = 400;
    int height = 240;
    double positionX = 3.5;  // world position of the picture's centre
    double positionY = -0.5;
    std::vector<std::string> bombs;
    std::uint32_t seed = 1;
    std::string note;  // the designer's one-line idea, for the review table
    std::vector<GroundPiece> pieces;
    std::vector<DecorationPlacement> decorations;
    std::optional<ExtraBombPlacement> extraBomb;
};

// Biggest picture that fits right of the launcher.
constexpr int kMaxGroundWidth = 560;
constexpr int kMaxGroundHeight = 330;
constexpr int kMinGroundSide = 16;
constexpr float kGroundPixelsPerUnit = 50.0f;
// Bombs one extra bomb may give: the won bombs need queue slots 1..n.
constexpr int kMaxExtraBombGifts = 4;

// The level scene around the ground, in world units.
constexpr float kFloorWorldY = -2.8f;  // the floor of the play area
constexpr float kHookWorldX = -5.5f;   // the launcher's hook
constexpr float kHookWorldY = -0.5f;
constexpr float kViewHalfHeight = 5.0f;

}  // namespace artgen
