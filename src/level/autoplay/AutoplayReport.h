#pragma once
// What the autoplay player reached on a level, and the table it prints for
// a whole world.

#include <cstdint>
#include <string>
#include <vector>

#include "level/autoplay/PullCandidate.h"

namespace zb {

struct LevelReport {
    int32_t world = 1;
    int32_t level = 1;
    int32_t bombs = 0;                  // bombs the level provides
    int32_t percent = 0;                // best destroyed percentage reached
    std::vector<PullCandidate> shots;   // the shots that reached it, in launch order
    std::vector<int32_t> percentAfter;  // destroyed percentage after each of them
    int32_t replays = 0;                // replays the search ran
    bool playable = true;               // false when the level could not be started at all
    int32_t faults = 0;                 // candidates that could not be tried: the result is not to be trusted

    int32_t stars() const;
    bool won() const;
    // Shots it took to reach 90 %, 0 when it was never reached: with the
    // bombs the level gives, the measure of how tight the level is.
    int32_t shotsToWin() const;
};

// The stars a percentage earns: none below 90, then 1, 2 at 95, 3 at 100.
int32_t StarsReached(int32_t percent);

// One line: "1-5: 96 % with 3 of 4 bombs, 2 stars".
std::string Summary(const LevelReport& report);

// The table of a world, one row per level: bombs, shots fired, shots to
// reach 90 %, bombs to spare at that point, best %, stars, and the power
// each shot used.
std::string WorldTable(const std::vector<LevelReport>& reports);

}  // namespace zb
