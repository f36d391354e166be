#pragma once
// Progress record of one level, identified by (numWorld, numLevel).

#include <cstdint>

namespace zb {

struct Level {
    int32_t numWorld = 0;   // world number, from 1
    int32_t numLevel = 0;   // level number within the world, from 1
    int32_t numStars = 0;   // 1 to 3 for a won level, 0 for a key-level record
    int32_t highScore = 0;  // best score

    bool operator==(const Level&) const = default;
};

}  // namespace zb
