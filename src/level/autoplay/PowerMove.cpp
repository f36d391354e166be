#include "level/autoplay/PowerMove.h"

#include <cstdio>

namespace zb {

namespace {

// A green bomb splits somewhere along its flight (a throw comes down 1 to 2 s
// after its release). A purple bomb drops its minis in a quick run (a tap
// takes two frames, so three frames apart at least), about half a unit
// apart along its path, so they link; the run pays only when it ends within
// about a unit of where the bomb comes down, whose blast then sets the
// linked minis off: its start is tried every tenth of a second.
constexpr float kSplitTimes[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f};
constexpr float kDropRunFirst = 0.2f;
constexpr float kDropRunLast = 2.2f;
constexpr float kDropRunStep = 0.1f;
constexpr float kDropSpacing = 0.05f;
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
        case BombPower::None: break;
        case BombPower::Split:
            for (const float t : kSplitTimes) moves.push_back({.taps = {t}});
            break;
        case BombPower::Drop:
            for (int i = 0; kDropRunFirst + kDropRunStep * static_cast<float>(i) <= kDropRunLast + 1e-4f; ++i) {
                const float t = kDropRunFirst + kDropRunStep * static_cast<float>(i);
                moves.push_back({.taps = {t, t + kDropSpacing, t + 2.f * kDropSpacing}});
            }
            break;
        case BombPower::Steer:
            for (const float hold : kSteerHolds) {
                for (int d = 0; d < static_cast<int>(kSteerDirections); ++d) {
                    moves.push_back(
                        {.steerDegrees = 360.f * static_cast<float>(d) / kSteerDirections, .steerSeconds = hold});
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
