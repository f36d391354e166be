#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "LevelDescription.h"

namespace artgen {

class Font;

struct PaintedGround {
    Canvas picture;
    // Pixels the game counts as ground (alpha 50 or more).
    long opaquePixels = 0;
    // Ground within two pixels of the picture's edge (the picture should
    // leave a transparent frame so nothing looks cut off).
    bool touchesBorder = false;
    std::vector<std::string> problems;
};

// The game treats a pixel as ground from this alpha on.
constexpr int kOpaqueAlpha = 50;

// Paints a ground picture: the pieces' union minus the holes, each pixel
// textured by the material on top, a dark rim just inside the edge, grass
// with tufts (or snow) on the upward-facing edges of grass (or ice), and a
// darker band on the undersides. Inside the ground alpha is 255, outside 0,
// with anti-aliased edges. `font` draws text pieces; without one they are
// skipped with a problem line.
PaintedGround paintGround(const LevelDescription& level, const Font* font);

}  // namespace artgen
