#pragma once
// A faster trial of candidate shots that stays faithful to replays: one
// headless runtime plays the level up to the moment the next bomb hangs on
// the hook, and every candidate is tried in a copy of the whole process
// taken at that moment (fork). One copy per slot plays a share of the
// candidates, each but its last in a copy of its own and the last itself,
// so the forks run side by side in the copies rather than one after
// another in this process. A copy continues
// exactly where a replay from the start would be at that frame, so its
// outcome is the replay's; the search then plays the kept shot in the
// original and branches again.
//
// The outcomes depend only on the level, the seed and the shots: never on
// how many copies run at once, on the machine's load or on the wall clock.
// A copy that cannot be made, dies or gives no answer within a generous
// safety time is tried once more; a second failure is a fault, logged as an
// error and counted (faults()), and the candidate is left out.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/autoplay/LevelReplay.h"
#include "level/autoplay/PullCandidate.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotSearch.h"

namespace engine {
class Runtime;
}

namespace zb {

class BranchingLevel {
public:
    // Real seconds a copy may take for one candidate before it is a fault.
    // A candidate plays at most ReplaySettings::maxSeconds of game time,
    // which takes a few seconds even on a slow, loaded machine.
    static constexpr int kSafetySeconds = 300;

    // Copies running at once; 0 picks the processors this process may use (at most 8).
    BranchingLevel(LevelSceneFactory factory, ReplaySettings settings, int32_t world, int32_t level, int parallel = 0);
    ~BranchingLevel();
    BranchingLevel(const BranchingLevel&) = delete;
    BranchingLevel& operator=(const BranchingLevel&) = delete;

    // Bombs the level provides (0 when it never started).
    int32_t bombs() const { return bombs_; }
    // Candidates that could not be tried (each one logged as an error).
    int32_t faults() const { return faults_; }
    // The power of each of the level's bombs, in launch order.
    const std::vector<BombPower>& powers() const { return powers_; }

    // One outcome per candidate, each as a replay of kept + candidate would
    // end. `kept` must extend the shots of the previous call.
    std::vector<ReplayOutcome> Try(const std::vector<PullCandidate>& kept,
                                   const std::vector<PullCandidate>& candidates);
    // One outcome per plan, each as a replay of kept + the plan's shots would
    // end (the noisy players' trials play whole plans from the first bomb).
    std::vector<ReplayOutcome> TryPlans(const std::vector<PullCandidate>& kept,
                                        const std::vector<std::vector<PullCandidate>>& plans);

    CandidateTrial AsTrial();

    // What a copy sends back for one plan (fixed arrays, for the pipe).
    struct CopyAnswer;

private:
    // Plays the shots of `kept` not yet played in the own runtime.
    void AdvanceTo(const std::vector<PullCandidate>& kept);
    ReplayOutcome PlayHere(const std::vector<PullCandidate>& shots);
    // Plays each plan in a copy, at most parallel_ at once; false where a
    // copy failed.
    std::vector<bool> TryInCopies(const std::vector<std::vector<PullCandidate>>& plans,
                                  std::vector<ReplayOutcome>& outcomes);
    // In a copy: plays `plan` in a copy of this copy and takes its answer;
    // false when that copy failed.
    bool PlayInOwnCopy(const std::vector<PullCandidate>& plan, CopyAnswer& answer);

    LevelSceneFactory factory_;
    ReplaySettings settings_;
    int32_t world_;
    int32_t level_;
    int parallel_;
    ScratchFolder data_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<PullCandidate> played_;
    ReplayOutcome here_;  // where the own runtime stands
    int32_t bombs_ = 0;
    int32_t faults_ = 0;
    std::vector<BombPower> powers_;
};

}  // namespace zb
