#include "level/autoplay/PowerMove.h"

#include <cstdio>

namespace zb {

namespace {

// A green bomb splits somewhere along its flight (it lands about 1 to 1.5 s
// after a full pull); a purple bomb drops its minis in a quick run, which
// pays when the run ends near where the bomb comes down and blows them up.
constexpr float kSplitTimes[] = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f, 1.3f};
constexpr float kDropRunStarts[] = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f, 1.3f};
constexpr float kDropSpacing = 0.06f;
constexpr float kSteerDirections = 8;
constexpr float kSteerHolds[] = {0.4f, 0.9f};

std::string Seconds(float s) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
    return text;
}

}  // namespace

std::vector<PowerMove> PowerMoves(BombPower power) {
    std::vector<PowerMove> moves;
    switch (power) {
    case BombPower::None:
        break;
    case BombPower::Split:
        for (const float t : kSplitTimes) moves.push_back({.taps = {t}});
        break;
    case BombPower::Drop:
        for (const float t : kDropRunStarts) moves.push_back({.taps = {t, t + kDropSpacing, t + 2.f * kDropSpacing}});
        break;
    case BombPower::Steer:
        for (const float hold : kSteerHolds) {
            for (int d = 0; d < static_cast<int>(kSteerDirections); ++d) {
                moves.push_back({.steerDegrees = 360.f * static_cast<float>(d) / kSteerDirections, .steerSeconds = hold});
            }
        }
        break;
    }
    return moves;
}

std::string Describe(const PowerMove& move) {
    if (move.steerSeconds > 0.f) {
        char text[48];
        std::snprintf(text, sizeof text, "steer %.0fdeg for %.1f s", static_cast<double>(move.steerDegrees),
                      static_cast<double>(move.steerSeconds));
        return text;
    }
    if (move.taps.empty()) return "-";
    std::string text = move.taps.size() == 1 ? "split at " : "drops at ";
    for (size_t i = 0; i < move.taps.size(); ++i) text += (i ? "/" : "") + Seconds(move.taps[i]);
    return text + " s";
}

}  // namespace zb
