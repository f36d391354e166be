#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "support/WorldTable.h"

namespace artgen {

class Font;

// One finished picture and where it goes, relative to the asset root.
struct NamedArt {
    std::string path;
    Canvas canvas;
};
using ArtList = std::vector<NamedArt>;

// A text file (a record the game reads beside the pictures).
struct NamedText {
    std::string path;
    std::string content;
};

// Each world of the game's table (support/WorldTable.h) has a backdrop,
// painted after its look: art/backdrop_<w>.png (the sky and its scenery
// strip in one opaque view-sized picture), art/sky_<w>_<i>.png (the clouds
// and stars that move over it) and art/<sky>.json, the row's sky record
// (where those start and how they drift and twinkle). `backdrops` holds each world's view as its first
// frame shows it, movers included (for previews and world cards).
struct SkyLook {
    ArtList art;
    std::vector<NamedText> records;
    std::vector<Canvas> backdrops;  // world 1 first
};

// The pieces of the game's look, one painter per file in look/. Each returns
// its pictures in a fixed order; `font` (may be null) letters the banners.
SkyLook paintSky();
ArtList paintLauncher();                // launcher_back/front.png, hook.png, band.png
ArtList paintBombs();                   // bomb_<kind>_idle0..3 / _explode0..5, minis, bomb_mark
ArtList paintEffects();                 // explosion0..7, debris, spark, blurred_star, link_ball, extra_bomb_glow
ArtList paintInterface();               // panels, buttons, indicator, arrow, stars, loading
ArtList paintIcons();                   // icon_*.png
ArtList paintPraise(const Font* font);  // praise_good/wow/perfect_es/_en.png
ArtList paintGuides(const Font* font);  // guide_pull/aim/goal/stars/ghost/green/purple.png
ArtList paintDecorations();             // deco_*.png
// bubble*, the world table's cards (desert and glacier from their backdrops), platform, playground_ground
ArtList paintMenus(const std::vector<Canvas>& backdrops);
ArtList paintAppIcons();                // appicon/zimblebombs-<size>.png

}  // namespace artgen
