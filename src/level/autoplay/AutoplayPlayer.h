#pragma once
// The autoplay player: it solves a level by searching for each shot among
// candidate pulls, every candidate tried in a headless replay of the level
// from its start (LevelReplayRunner) or in a copy of the level running up
// to that shot (BranchingLevel), and reports the best percentage, the
// stars and the shots that reached it. Playing the found shots again, in a
// window or headless, is ShotPlayer's work.

#include <cstdint>
#include <functional>
#include <vector>

#include "level/autoplay/AutoplayReport.h"
#include "level/autoplay/LevelReplay.h"
#include "level/autoplay/PullCandidate.h"

namespace zb {

struct AutoplaySettings {
    PullGrid grid;
    ReplaySettings replay;
    // Candidates are tried in copies of a running level (BranchingLevel);
    // false replays the level from its start for every candidate instead.
    bool branch = true;
    int parallel = 0;  // copies at once, 0: one per processor (at most 8)
};

class AutoplayPlayer {
public:
    AutoplayPlayer(LevelSceneFactory factory, AutoplaySettings settings = {});

    LevelReport Solve(int32_t world, int32_t level) const;
    // Levels 1..levelCount of `world`; `onLevel` hears each report as it is done.
    std::vector<LevelReport> SolveWorld(int32_t world, int32_t levelCount,
                                        const std::function<void(const LevelReport&)>& onLevel = {}) const;

    const LevelReplayRunner& runner() const { return runner_; }

private:
    LevelSceneFactory factory_;
    AutoplaySettings settings_;
    LevelReplayRunner runner_;
};

}  // namespace zb
