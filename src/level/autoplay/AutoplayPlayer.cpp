#include "level/autoplay/AutoplayPlayer.h"

#include "level/autoplay/ShotSearch.h"

namespace zb {

AutoplayPlayer::AutoplayPlayer(LevelSceneFactory factory, AutoplaySettings settings)
    : settings_(settings), runner_(std::move(factory), settings.replay) {}

LevelReport AutoplayPlayer::Solve(int32_t world, int32_t level) const {
    LevelReport report;
    report.world = world;
    report.level = level;
    // A replay without shots tells how many bombs the level provides, or
    // that it cannot be started at all.
    const ReplayOutcome start = runner_.Run(world, level, {});
    report.bombs = start.bombs;
    report.replays = 1;
    if (start.bombs <= 0) {
        report.playable = false;
        return report;
    }
    const SearchResult found = SearchShots(
        start.bombs, [&](const std::vector<PullCandidate>& shots) { return runner_.Run(world, level, shots); },
        settings_.grid);
    report.percent = found.percent;
    report.shots = found.shots;
    report.replays += found.replays;
    return report;
}

std::vector<LevelReport> AutoplayPlayer::SolveWorld(int32_t world, int32_t levelCount,
                                                    const std::function<void(const LevelReport&)>& onLevel) const {
    std::vector<LevelReport> reports;
    for (int32_t level = 1; level <= levelCount; ++level) {
        reports.push_back(Solve(world, level));
        if (onLevel) onLevel(reports.back());
    }
    return reports;
}

}  // namespace zb
