#pragma once

#include <string_view>

namespace artgen {

// A decoration picture a level may stand on its ground ("deco NAME ...").
struct DecorationArt {
    std::string_view name;  // as written in level files
    int width = 0;          // picture size in pixels
    int height = 0;
    bool solid = false;  // a level-image object: always solid, even without the word
};

// Null for an unknown name.
const DecorationArt* findDecoration(std::string_view name);

}  // namespace artgen
