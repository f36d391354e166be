#pragma once

#include "Canvas.h"

namespace artgen {

enum class BombKind { Plain, Ghost, Green, Purple };

enum class BombFace { Happy, Blink, Alarmed, Squeezed };

// One pose of a bomb character.
struct BombPose {
    BombKind kind = BombKind::Plain;
    Vec2 centre{32.0f, 37.0f};
    float radius = 21.0f;
    BombFace face = BombFace::Happy;
    float heat = 0.0f;        // 0 normal .. 1 glowing red before the blast
    float sparkSize = 1.0f;   // size of the fuse spark
    bool markSlots = false;   // purple: three empty slots for the mini-bomb marks
    bool simpleFace = false;  // minis: dots for eyes, no mouth
};

// Draws the character: outline, round (or ghostly) body, fuse with its cap
// and spark, face. Sizes follow `radius`, so the same pose serves the
// 64-pixel sprites, the 32-pixel minis and the icons.
void drawBomb(Canvas& canvas, const BombPose& pose);

// The body colour of each kind.
Color bombBodyColor(BombKind kind);

}  // namespace artgen
