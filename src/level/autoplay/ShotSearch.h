#pragma once
// The autoplay player's choice of shots: for each bomb in turn it tries
// candidate pulls on a coarse grid, then around the best one at ever finer
// spacing, and keeps the pull that leaves the most ground destroyed. Every
// try is a replay of the level from its start with the shots kept so far and
// the candidate, so the search knows nothing of scenes: it is given the
// replay as a function.

#include <cstdint>
#include <functional>
#include <vector>

#include "bombs/BombKind.h"
#include "level/autoplay/PullCandidate.h"

namespace zb {

// What a replay of the level with a list of shots ended with.
struct ReplayOutcome {
    int32_t percent = 0;     // destroyed percentage after the last shot that went out
    int32_t shotsFired = 0;  // fewer than asked when the level ended first or a shot could not be made
    bool levelOver = false;  // the level has ended (won at 100 %, or no bomb left)
    int32_t bombs = 0;       // bombs the level provides (0: the level never started)
    // What the green mini bombs stuck on the ground after the last shot,
    // waiting to be set off, would carve: percentage points of the ground.
    float pendingPercent = 0.f;
    // The power of each of the level's bombs, in launch order (known once it started).
    std::vector<BombPower> powers{};
    int32_t bombsWon = 0;  // bombs won so far by knocking floating extra bombs out
    // What the last shot's flight tells about the power moves worth trying
    // with its pull (known when it went out without a move).
    FlightNotes flight{};
    // The destroyed share not rounded down (99.6 where the percentage shows
    // 99); 0 when not measured.
    float destroyedShare = 0.f;
    // How close the last shot's bomb came to the ground left before it, in
    // picture pixels; -1 when not measured (only measured when little is left).
    float closestApproach = -1.f;
};

// What an outcome is worth to the search: the destroyed share (not rounded
// down: near the end every pixel left is what stands between 99 and 100 %,
// and a shot that clears half of the last crumbs is worth more than one
// that clears none although both show 99), plus
// kWonBombValue for each bomb won from an extra bomb, plus a share of what
// the green mini bombs left stuck on the ground would carve (a later blast
// sets them off, and their links the rest) while the level goes on.
// Without that share a green bomb's split, whose minis carve only when the
// next blast reaches them, would never look worth it.
float ShotValue(const ReplayOutcome& outcome);
inline constexpr float kPendingShare = 1.f;

using LevelReplay = std::function<ReplayOutcome(const std::vector<PullCandidate>& shots)>;

// Tries each candidate as the next shot after `kept`; one outcome per
// candidate, in order, each as a replay of kept + candidate would end.
using CandidateTrial = std::function<std::vector<ReplayOutcome>(const std::vector<PullCandidate>& kept,
                                                                const std::vector<PullCandidate>& candidates)>;

// A trial that replays the level from its start for every candidate.
CandidateTrial TrialByReplays(LevelReplay replay);

struct SearchResult {
    std::vector<PullCandidate> shots;   // the kept shots, in launch order
    int32_t percent = 0;                // destroyed percentage after them
    std::vector<int32_t> percentAfter;  // destroyed percentage after each kept shot
    int32_t replays = 0;                // how many candidate shots the search tried
    int32_t bombsWon = 0;               // bombs the kept shots won from extra bombs
};

// What a shot is worth to the search: the destroyed percentage, plus, for
// each bomb won from an extra bomb, about what a good shot destroys.
constexpr int32_t kWonBombValue = 15;

// Whether `a` is a better outcome than `b`: worth more, or worth the same
// and its bomb came closer to what is left (among shots that all miss the
// last crumbs, the one that nearly touched them is where to look further).
bool BetterOutcome(const ReplayOutcome& a, const ReplayOutcome& b);

// Chooses up to `bombs` shots (and one more per bomb won on the way). Stops
// early once a shot reaches 100 %, the level ends, or no candidate can be
// fired any more. For a bomb whose power (`powers[i]` for shot i) has
// moves, the most promising pulls found (the best, or for a purple bomb the
// best with what its planned drops would add) are tried again with each
// move their flight suggests, and a move is kept when it is worth more.
SearchResult SearchShots(int32_t bombs, const CandidateTrial& trial, const PullGrid& grid,
                         const std::vector<BombPower>& powers = {});
// Rounds of homing in on the last crumbs when the best shot gains nothing,
// and their first spacing as a share of the grid's.
inline constexpr int kHomingRounds = 8;
inline constexpr float kHomingSpacing = 0.25f;
// Pulls whose outcomes are tried again with each power move.
inline constexpr size_t kPullsTriedWithPowers = 6;

}  // namespace zb
