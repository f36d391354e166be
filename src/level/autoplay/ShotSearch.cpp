#include "level/autoplay/ShotSearch.h"

namespace zb {

namespace {

struct Best {
    PullCandidate pull;
    ReplayOutcome outcome;
    bool found = false;
};

}  // namespace

CandidateTrial TrialByReplays(LevelReplay replay) {
    return [replay = std::move(replay)](const std::vector<PullCandidate>& kept,
                                        const std::vector<PullCandidate>& candidates) {
        std::vector<ReplayOutcome> outcomes;
        outcomes.reserve(candidates.size());
        std::vector<PullCandidate> shots = kept;
        shots.emplace_back();
        for (const PullCandidate& candidate : candidates) {
            shots.back() = candidate;
            outcomes.push_back(replay(shots));
        }
        return outcomes;
    };
}

SearchResult SearchShots(int32_t bombs, const CandidateTrial& trial, const PullGrid& grid) {
    SearchResult result;
    for (int32_t shot = 0; shot < bombs + result.bombsWon; ++shot) {
        const size_t wanted = result.shots.size() + 1;
        Best best;
        // Keeps the candidates that went out and beat the best so far;
        // earlier candidates win ties, so the choice does not depend on luck.
        auto tryAll = [&](const std::vector<PullCandidate>& candidates) {
            if (candidates.empty()) return;
            const std::vector<ReplayOutcome> outcomes = trial(result.shots, candidates);
            result.replays += static_cast<int32_t>(candidates.size());
            for (size_t i = 0; i < candidates.size() && i < outcomes.size(); ++i) {
                const ReplayOutcome& outcome = outcomes[i];
                if (static_cast<size_t>(outcome.shotsFired) < wanted) continue;
                if (!best.found || ShotValue(outcome) > ShotValue(best.outcome)) best = {candidates[i], outcome, true};
            }
        };
        tryAll(CoarsePulls(grid));
        if (!best.found) break;  // no shot can be made any more
        float angleSpacing = AngleSpacing(grid) * 0.5f;
        float reachSpacing = ReachSpacing(grid) * 0.5f;
        for (int round = 0; round < grid.refineRounds && best.outcome.percent < 100; ++round) {
            tryAll(NeighbourPulls(best.pull, angleSpacing, reachSpacing, grid));
            angleSpacing *= 0.5f;
            reachSpacing *= 0.5f;
        }
        result.shots.push_back(best.pull);
        result.percent = best.outcome.percent;
        result.bombsWon = best.outcome.bombsWon;
        result.percentAfter.push_back(best.outcome.percent);
        if (best.outcome.percent >= 100 || best.outcome.levelOver) break;
    }
    return result;
}

}  // namespace zb
