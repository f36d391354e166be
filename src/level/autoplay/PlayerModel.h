#pragma once
// How a person aims, for measuring a level's difficulty: the expert plays
// the search's shots exactly; a casual player and a novice mean to play the
// same shots but their finger lands off by a random angle and pull, and
// their powers go off at the wrong moment (a tap early or late, a steering
// drag turned and held too short or too long), each drawn from a normal
// distribution of the model's spread. The randomness is a seeded source of
// our own, so every trial is the same on any machine.

#include <cstdint>
#include <string>
#include <vector>

#include "level/autoplay/PullCandidate.h"

namespace zb {

struct PlayerModel {
    std::string name;
    float angleSigmaDegrees = 0.f;  // spread of the aim's direction
    float pullSigma = 0.f;          // spread of the pull's length, as a share of the pull
    float tapSigmaSeconds = 0.f;    // spread of each power tap's moment
};

PlayerModel ExpertPlayer();  // no noise
PlayerModel CasualPlayer();  // 2 degrees, 4 %, taps 60 ms
PlayerModel NovicePlayer();  // 4 degrees, 8 %, taps 120 ms

// A seeded source of standard normal numbers (splitmix64 and Box-Muller),
// the same sequence on every platform and standard library.
class AimNoise {
public:
    explicit AimNoise(uint64_t seed) : state_(seed) {}
    double Normal();

private:
    double Uniform();  // in (0, 1)
    uint64_t state_;
    bool hasSpare_ = false;
    double spare_ = 0.0;
};

// `meant` as the player's finger makes it: the angle off by N(0, sigma)
// degrees, the reach scaled by 1 + N(0, pullSigma), kept inside the pull
// circle. Its power move strays too: each tap's moment off by
// N(0, tapSigmaSeconds) (never before the release, the taps kept in order),
// a steering drag's direction off like the aim and its hold scaled like the
// pull. A shot without a move draws only the aim's two numbers, so plain
// bombs see the same noise with or without powers in the level.
PullCandidate Disturbed(const PullCandidate& meant, const PlayerModel& model, AimNoise& noise);

// The shots a player means to play, one per bomb (and per bomb the expert
// won from extra bombs): the expert's shots that
// destroyed something, in order; a bomb the expert had no use for (the
// search found nothing more to gain, or stopped at 100 %) goes again where
// the useful shots went, in turn, as a person aims again at what is left.
// `percentAfter` is the expert's percentage after each of its shots. A shot
// aimed again with a bomb of another power (`powers`, the level's bombs in
// launch order) keeps its pull but not its power move.
std::vector<PullCandidate> MeantShots(const std::vector<PullCandidate>& expertPlan,
                                      const std::vector<int32_t>& percentAfter, int32_t bombs,
                                      const std::vector<BombPower>& powers = {});

// The shots of one trial: each meant shot disturbed by the model's noise.
std::vector<PullCandidate> TrialShots(const std::vector<PullCandidate>& meant, const PlayerModel& model,
                                      AimNoise& noise);

// The seed of trial `trial` of `model` on a level: independent of the order
// trials run in and of how many run at once.
uint64_t TrialSeed(uint64_t baseSeed, int32_t world, int32_t level, const PlayerModel& model, int32_t trial);

}  // namespace zb
