#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

class Font;

// One finished picture and where it goes, relative to the asset root.
struct NamedArt {
    std::string path;
    Canvas canvas;
};
using ArtList = std::vector<NamedArt>;

// The pieces of the game's look, one painter per file in look/. Each returns
// its pictures in a fixed order; `font` (may be null) letters the banners.
ArtList paintSky();                     // sky.png, scenery.png
ArtList paintLauncher();                // launcher_back/front.png, hook.png, band.png
ArtList paintBombs();                   // bomb_<kind>_idle0..3 / _explode0..5, minis, bomb_mark
ArtList paintEffects();                 // explosion0..7, debris, spark, blurred_star, link_ball, extra_bomb_glow
ArtList paintInterface();               // panels, buttons, indicator, arrow, stars, loading
ArtList paintIcons();                   // icon_*.png
ArtList paintPraise(const Font* font);  // praise_good/wow/perfect.png
ArtList paintGuides(const Font* font);  // guide_pull/aim/goal/stars/ghost/green/purple.png
ArtList paintDecorations();             // deco_*.png
ArtList paintMenus();                   // bubble*, world_1..3, platform, playground_ground
ArtList paintAppIcons();                // appicon/zimblebombs-<size>.png

}  // namespace artgen
