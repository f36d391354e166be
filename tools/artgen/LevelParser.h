#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "LevelDescription.h"

namespace artgen {

struct ParsedLevel {
    LevelDescription description;
    // One line per problem, "<source>:<line>: <what>"; the line is skipped
    // (or a safe default used) and parsing goes on.
    std::vector<std::string> problems;
};

// Reads the small text language of tools/artgen/levels/README.md.
// `sourceName` prefixes problem lines; world and level are kept as given.
ParsedLevel parseLevelDescription(std::string_view text, std::string_view sourceName, int world, int level);

// The known bomb names: the plain bomb "Bomb", and names that contain
// "Ghost", "Green" or "Purple" for the special kinds.
bool isKnownBombName(std::string_view name);

}  // namespace artgen
