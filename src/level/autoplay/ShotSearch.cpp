#include "level/autoplay/ShotSearch.h"

namespace zb {

namespace {

struct Best {
    PullCandidate pull;
    ReplayOutcome outcome;
    bool found = false;
};

}  // namespace

SearchResult SearchShots(int32_t bombs, const LevelReplay& replay, const PullGrid& grid) {
    SearchResult result;
    std::vector<PullCandidate> trial;
    for (int32_t shot = 0; shot < bombs; ++shot) {
        const size_t wanted = result.shots.size() + 1;
        Best best;
        // Keeps `pull` when it went out and beats the best so far; earlier
        // candidates win ties, so the choice does not depend on luck.
        auto tryPull = [&](const PullCandidate& pull) {
            trial = result.shots;
            trial.push_back(pull);
            const ReplayOutcome outcome = replay(trial);
            ++result.replays;
            if (static_cast<size_t>(outcome.shotsFired) < wanted) return;
            if (!best.found || outcome.percent > best.outcome.percent) best = {pull, outcome, true};
        };
        for (const PullCandidate& pull : CoarsePulls(grid)) {
            tryPull(pull);
            if (best.found && best.outcome.percent >= 100) break;
        }
        if (!best.found) break;  // no shot can be made any more
        float angleSpacing = AngleSpacing(grid) * 0.5f;
        float reachSpacing = ReachSpacing(grid) * 0.5f;
        for (int round = 0; round < grid.refineRounds && best.outcome.percent < 100; ++round) {
            const PullCandidate centre = best.pull;
            for (const PullCandidate& pull : NeighbourPulls(centre, angleSpacing, reachSpacing, grid)) {
                tryPull(pull);
                if (best.outcome.percent >= 100) break;
            }
            angleSpacing *= 0.5f;
            reachSpacing *= 0.5f;
        }
        result.shots.push_back(best.pull);
        result.percent = best.outcome.percent;
        if (best.outcome.percent >= 100 || best.outcome.levelOver) break;
    }
    return result;
}

}  // namespace zb
