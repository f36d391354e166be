/*
 * Searches for a level's best shots and turns the outcome into a report. Solve first learns how
 * many bombs the level provides, and only a positive count starts SearchShots. Its trials come
 * from a BranchingLevel or from replays by the runner, as the settings choose, and both ways fill
 * the same result. SolveWorld repeats this level by level.
 */
#include "level/autoplay/AutoplayPlayer.h"

#include "engine/app/StopSignals.h"
#include "level/autoplay/BranchingLevel.h"
#include "level/autoplay/ShotSearch.h"

namespace zb {

// The factory is copied into its member before the parameter is moved into the runner; this relies
// on factory_ being declared ahead of runner_.
AutoplayPlayer::AutoplayPlayer(LevelSceneFactory factory, AutoplaySettings settings)
    : factory_(factory), settings_(settings), runner_(std::move(factory), settings.replay) {}

LevelReport AutoplayPlayer::Solve(int32_t world, int32_t level) const {
    LevelReport report;
    report.world = world;
    report.level = level;
    // Counts the start that reveals the bomb count; a search of 40 replays thus reports 41.
    report.replays = 1;
    SearchResult found;
    if (settings_.branch) {
        BranchingLevel branching(factory_, settings_.replay, world, level, settings_.parallel);
        report.bombs = branching.bombs();
        if (report.bombs > 0)
            found = SearchShots(report.bombs, branching.AsTrial(), settings_.grid, branching.powers());
        report.faults = branching.faults();
    } else {
        // A replay without shots tells how many bombs the level provides, or
        // that it cannot be started at all.
        const ReplayOutcome start = runner_.Run(world, level, {});
        report.bombs = start.bombs;
        if (report.bombs > 0) {
            found = SearchShots(report.bombs, TrialByReplays([&](const std::vector<PullCandidate>& shots) {
                                    return runner_.Run(world, level, shots);
                                }),
                                settings_.grid, start.powers);
        }
    }
    if (report.bombs <= 0) {
        report.playable = false;
        return report;
    }
    report.percent = found.percent;
    report.shots = found.shots;
    report.percentAfter = found.percentAfter;
    report.replays += found.replays;
    return report;
}

std::vector<LevelReport> AutoplayPlayer::SolveWorld(int32_t world, int32_t levelCount,
                                                    const std::function<void(const LevelReport&)>& onLevel) const {
    std::vector<LevelReport> reports;
    // A stop signal ends the world after the level it came in (whose search
    // then runs on nothing).
    for (int32_t level = 1; level <= levelCount && !engine::StopSignalWatch::ReceivedSignal(); ++level) {
        reports.push_back(Solve(world, level));
        // The callback's reference points into the vector, which the next push_back may
        // reallocate, so a report kept longer must be copied.
        if (onLevel) onLevel(reports.back());
    }
    return reports;
}

}  // namespace zb
