/*
 * Supplies repeatable human error for the difficulty trials. MeantShots first fills out the
 * expert's plan to one shot per bomb, then TrialShots passes each shot in turn through Disturbed
 * with one shared noise source. Since that source is a sequence, the order and number of draws are
 * part of the result: adding or moving one changes the later shots of a trial.
 */
#include "level/autoplay/PlayerModel.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

constexpr double kTwoPi = 6.283185307179586;

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

PlayerModel ExpertPlayer() { return {"expert", 0.f, 0.f, 0.f}; }
PlayerModel CasualPlayer() { return {"casual", 2.f, 0.04f, 0.06f}; }
PlayerModel NovicePlayer() { return {"novice", 4.f, 0.08f, 0.12f}; }

double AimNoise::Uniform() {
    // 53 random bits, shifted off zero.
    return (static_cast<double>(SplitMix(state_) >> 11) + 0.5) / 9007199254740992.0;
}

double AimNoise::Normal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double turn = kTwoPi * Uniform();
    // Each pair of uniform numbers yields two normal ones; the sine half is kept for the next
    // call, which then draws nothing.
    spare_ = radius * std::sin(turn);
    hasSpare_ = true;
    return radius * std::cos(turn);
}

PullCandidate Disturbed(const PullCandidate& meant, const PlayerModel& model, AimNoise& noise) {
    PullCandidate out = meant;
    const double angleOff = noise.Normal() * model.angleSigmaDegrees;
    const double pullOff = noise.Normal() * model.pullSigma;
    out.angleDegrees = static_cast<float>(meant.angleDegrees + angleOff);
    // A reach of 0.95 with an error of +0.08 would be 1.026 and becomes 1.
    out.reach = std::clamp(static_cast<float>(meant.reach * (1.0 + pullOff)), 0.f, 1.f);
    PowerMove& move = out.power;
    for (float& tap : move.taps) tap = std::max(0.f, tap + static_cast<float>(noise.Normal() * model.tapSigmaSeconds));
    // Independent errors can swap taps: 0.30 and 0.40 s moved by +0.10 and -0.05 become 0.40 and
    // 0.35.
    std::sort(move.taps.begin(), move.taps.end());
    if (move.steerSeconds > 0.f) {
        move.steerDegrees += static_cast<float>(noise.Normal() * model.angleSigmaDegrees);
        move.steerSeconds =
            std::max(0.f, static_cast<float>(move.steerSeconds * (1.0 + noise.Normal() * model.pullSigma)));
    }
    return out;
}

std::vector<PullCandidate> MeantShots(const std::vector<PullCandidate>& expertPlan,
                                      const std::vector<int32_t>& percentAfter, int32_t bombs,
                                      const std::vector<BombPower>& powers) {
    std::vector<size_t> useful;
    for (size_t i = 0; i < expertPlan.size() && i < percentAfter.size(); ++i) {
        // Percentages of 0, 30, 30, 55 make shots 1 and 3 useful, counted from 0.
        if (percentAfter[i] > (i == 0 ? 0 : percentAfter[i - 1])) useful.push_back(i);
    }
    std::vector<PullCandidate> meant;
    if (useful.empty()) return meant;
    size_t again = 0;
    // Bombs won from extra bombs gave the expert more shots than the level's
    // bombs: a player who wins them too plays them.
    const int32_t shots = std::max(bombs, static_cast<int32_t>(expertPlan.size()));
    for (int32_t b = 0; b < shots; ++b) {
        const auto i = static_cast<size_t>(b);
        if (std::find(useful.begin(), useful.end(), i) != useful.end()) {
            meant.push_back(expertPlan[i]);
        } else {
            // With five bombs and useful shots 0 and 2, the shots played are 0, 0, 2, 2, 0.
            PullCandidate pull = expertPlan[useful[again++ % useful.size()]];
            const BombPower power = i < powers.size() ? powers[i] : BombPower::None;
            if (PowerPlayed(pull.power) != power) pull.power = {};
            meant.push_back(pull);
        }
    }
    return meant;
}

std::vector<PullCandidate> TrialShots(const std::vector<PullCandidate>& meant, const PlayerModel& model,
                                      AimNoise& noise) {
    std::vector<PullCandidate> shots;
    shots.reserve(meant.size());
    for (const PullCandidate& pull : meant) shots.push_back(Disturbed(pull, model, noise));
    return shots;
}

uint64_t TrialSeed(uint64_t baseSeed, int32_t world, int32_t level, const PlayerModel& model, int32_t trial) {
    uint64_t state = baseSeed;
    for (const char c : model.name) state = SplitMix(state) ^ static_cast<unsigned char>(c);
    // Trial fills the low 32 bits, level starts at bit 32 and world at bit 48, so they stay apart
    // while level is below 65536. The casts to 32 bits stop a negative number from spreading its
    // sign upwards.
    state ^= (static_cast<uint64_t>(static_cast<uint32_t>(world)) << 48) ^
             (static_cast<uint64_t>(static_cast<uint32_t>(level)) << 32) ^ static_cast<uint32_t>(trial);
    return SplitMix(state);
}

}  // namespace zb
