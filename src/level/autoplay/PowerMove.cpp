/*
 * Lists the power moves worth trying for a bomb and names the power a given move plays. Split
 * times are partly fixed and partly counted back from the landing, drops are taken from the
 * flight's plans, and steering is a grid of directions and holds. Each generated move carries its
 * power as its kind, which PowerPlayed and, through it, Describe rely on to tell a single drop
 * from a split.
 */
#include "level/autoplay/PowerMove.h"

#include <algorithm>
#include <cstdio>

namespace zb {

namespace {

// A green bomb splits somewhere along its flight (a throw comes down 1 to 2 s
// after its release), or shortly before it comes down, so that its minis fan
// out onto the ground it was about to hit.
constexpr float kSplitTimes[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f};
constexpr float kSplitsBeforeLanding[] = {0.1f, 0.25f, 0.45f};
// Times counted back from the landing of a short flight would otherwise fall too near the release,
// or even before it.
constexpr float kEarliestSplit = 0.15f;
constexpr float kSteerDirections = 8;
constexpr float kSteerHolds[] = {0.4f, 0.9f};

std::string Seconds(float s) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
    return text;
}

}  // namespace

std::vector<PowerMove> PowerMoves(BombPower power, const FlightNotes& flight) {
    std::vector<PowerMove> moves;
    switch (power) {
        case BombPower::None: break;
        case BombPower::Split:
            for (const float t : kSplitTimes) moves.push_back({.taps = {t}, .kind = power});
            // A landing time of 0 means unknown, so only the fixed times are tried.
            if (flight.seconds > 0.f) {
                for (const float before : kSplitsBeforeLanding) {
                    const float t = flight.seconds - before;
                    // A flight of 0.5 s gives 0.4 and 0.25 s; 0.05 s is too early and is left out.
                    if (t >= kEarliestSplit) moves.push_back({.taps = {t}, .kind = power});
                }
            }
            break;
        case BombPower::Drop:
            for (const std::vector<float>& plan : flight.dropPlans) {
                if (plan.empty()) continue;
                const PowerMove move{.taps = plan, .kind = power};
                // Two plans may hold the same taps, and replaying them twice would gain nothing.
                // The first one stays, so the order of the plans is kept.
                if (std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
            }
            break;
        case BombPower::Steer:
            for (const float hold : kSteerHolds) {
                for (int d = 0; d < static_cast<int>(kSteerDirections); ++d) {
                    // Steps of 45 degrees: d = 3 gives 135. With two holds that makes 16 moves.
                    moves.push_back({.steerDegrees = 360.f * static_cast<float>(d) / kSteerDirections,
                                     .steerSeconds = hold,
                                     .kind = power});
                }
            }
            break;
    }
    return moves;
}

BombPower PowerPlayed(const PowerMove& move) {
    // Tested before the kind, so a move with neither taps nor steering counts as None even when it
    // names a power.
    if (move.none()) return BombPower::None;
    if (move.kind != BombPower::None) return move.kind;
    if (move.steerSeconds > 0.f) return BombPower::Steer;
    return move.taps.size() > 1 ? BombPower::Drop : BombPower::Split;
}

std::string Describe(const PowerMove& move) {
    const BombPower played = PowerPlayed(move);
    if (played == BombPower::None) return "-";
    if (played == BombPower::Steer) {
        char text[48];
        std::snprintf(text, sizeof text, "steer %.0fdeg for %.1f s", static_cast<double>(move.steerDegrees),
                      static_cast<double>(move.steerSeconds));
        return text;
    }
    std::string text = played == BombPower::Split ? "split at " : "drops at ";
    // Taps are joined by slashes, with none before the first.
    for (size_t i = 0; i < move.taps.size(); ++i) text += (i ? "/" : "") + Seconds(move.taps[i]);
    return text + " s";
}

}  // namespace zb
