#include "level/autoplay/ShotSearch.h"

#include <algorithm>

namespace zb {

namespace {

struct Best {
    PullCandidate pull;
    ReplayOutcome outcome;
    bool found = false;
};

struct Tried {
    PullCandidate pull;
    float value;
    FlightNotes flight;
};

// What a plain pull promises once its bomb's power is used: a purple bomb's
// planned drops add what their minis would carve.
float Promise(const Tried& tried, BombPower power) {
    return tried.value + (power == BombPower::Drop ? tried.flight.dropPercent : 0.f);
}

}  // namespace

float ShotValue(const ReplayOutcome& outcome) {
    const float pending = outcome.levelOver ? 0.f : kPendingShare * outcome.pendingPercent;
    const float destroyed = std::max(static_cast<float>(outcome.percent), outcome.destroyedShare);
    return destroyed + static_cast<float>(kWonBombValue * outcome.bombsWon) + pending;
}

bool BetterOutcome(const ReplayOutcome& a, const ReplayOutcome& b) {
    const float va = ShotValue(a), vb = ShotValue(b);
    if (va != vb) return va > vb;
    return a.closestApproach >= 0.f && (b.closestApproach < 0.f || a.closestApproach < b.closestApproach);
}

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

SearchResult SearchShots(int32_t bombs, const CandidateTrial& trial, const PullGrid& grid,
                         const std::vector<BombPower>& powers) {
    SearchResult result;
    float keptValue = 0.f;  // what the shots kept so far are worth
    for (int32_t shot = 0; shot < bombs + result.bombsWon; ++shot) {
        const size_t wanted = result.shots.size() + 1;
        Best best;
        std::vector<Tried> tried;
        // Keeps the candidates that went out and beat the best so far;
        // earlier candidates win ties, so the choice does not depend on
        // luck, and a power move is kept only when it gains something.
        auto tryAll = [&](const std::vector<PullCandidate>& candidates, bool powered) {
            if (candidates.empty()) return;
            const std::vector<ReplayOutcome> outcomes = trial(result.shots, candidates);
            result.replays += static_cast<int32_t>(candidates.size());
            for (size_t i = 0; i < candidates.size() && i < outcomes.size(); ++i) {
                const ReplayOutcome& outcome = outcomes[i];
                if (static_cast<size_t>(outcome.shotsFired) < wanted) continue;
                const float value = ShotValue(outcome);
                if (!powered) tried.push_back({candidates[i], value, outcome.flight});
                if (!best.found || BetterOutcome(outcome, best.outcome)) best = {candidates[i], outcome, true};
            }
        };
        auto tryAllPlain = [&](const std::vector<PullCandidate>& candidates) { tryAll(candidates, false); };
        tryAllPlain(CoarsePulls(grid));
        if (!best.found) break;  // no shot can be made any more
        float angleSpacing = AngleSpacing(grid) * 0.5f;
        float reachSpacing = ReachSpacing(grid) * 0.5f;
        for (int round = 0; round < grid.refineRounds && best.outcome.percent < 100; ++round) {
            tryAllPlain(NeighbourPulls(best.pull, angleSpacing, reachSpacing, grid));
            angleSpacing *= 0.5f;
            reachSpacing *= 0.5f;
        }
        // When the best shot still gains nothing, its bomb missed the last
        // crumbs: it moves on towards where its bomb passed closest to them,
        // at the same spacing while that brings it closer, at half the
        // spacing when it does not.
        angleSpacing = AngleSpacing(grid) * kHomingSpacing;
        reachSpacing = ReachSpacing(grid) * kHomingSpacing;
        for (int round = 0; round < kHomingRounds && best.outcome.percent < 100 &&
                            best.outcome.closestApproach >= 0.f && ShotValue(best.outcome) <= keptValue;
             ++round) {
            const PullCandidate from = best.pull;
            tryAllPlain(NeighbourPulls(best.pull, angleSpacing, reachSpacing, grid));
            if (best.pull == from) {
                angleSpacing *= 0.5f;
                reachSpacing *= 0.5f;
            }
        }
        // The power's dimensions: the best few pulls, each with every move.
        const BombPower power =
            static_cast<size_t>(shot) < powers.size() ? powers[static_cast<size_t>(shot)] : BombPower::None;
        if (power != BombPower::None && best.outcome.percent < 100) {
            std::stable_sort(tried.begin(), tried.end(),
                             [power](const Tried& a, const Tried& b) { return Promise(a, power) > Promise(b, power); });
            // The first few pulls that have a move at all (a purple bomb has
            // one only where its flight passed close by ground).
            std::vector<PullCandidate> powered;
            size_t pulls = 0;
            for (size_t i = 0; i < tried.size() && pulls < kPullsTriedWithPowers; ++i) {
                const std::vector<PowerMove> moves = PowerMoves(power, tried[i].flight);
                if (moves.empty()) continue;
                ++pulls;
                for (const PowerMove& move : moves) {
                    PullCandidate candidate = tried[i].pull;
                    candidate.power = move;
                    powered.push_back(candidate);
                }
            }
            tryAll(powered, true);
        }
        keptValue = ShotValue(best.outcome);
        result.shots.push_back(best.pull);
        result.percent = best.outcome.percent;
        result.bombsWon = best.outcome.bombsWon;
        result.percentAfter.push_back(best.outcome.percent);
        if (best.outcome.percent >= 100 || best.outcome.levelOver) break;
    }
    return result;
}

}  // namespace zb
