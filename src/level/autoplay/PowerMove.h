#pragma once
// What the autoplay player's finger does on the play area after a release,
// for the power of the bomb in flight: taps at given moments (a green bomb
// splits at the first, a purple bomb drops a mini at each of up to three),
// or one steering drag of a ghost bomb toward a direction, held for a
// while. A move is part of a shot's candidate: the search tries several for
// a bomb that has a power, as further dimensions of the shot.

#include <string>
#include <vector>

#include "bombs/BombKind.h"

namespace zb {

struct PowerMove {
    // Game seconds after the release of each tap, in order; empty: no tap.
    std::vector<float> taps{};
    // A steering drag: its direction from where it begins (degrees,
    // counter-clockwise from +x) and how long it is held; 0 s: no steering.
    float steerDegrees = 0.f;
    float steerSeconds = 0.f;
    // Game seconds after the release at which the steering drag begins.
    static constexpr float kSteerFrom = 0.2f;

    bool none() const { return taps.empty() && steerSeconds <= 0.f; }
    bool operator==(const PowerMove&) const = default;
};

// The moves the search tries for a bomb with `power`; none for BombPower::None.
std::vector<PowerMove> PowerMoves(BombPower power);

// "-", "split at 0.60 s", "drops at 0.90/1.00/1.10 s", "steer 45deg for 0.6 s".
std::string Describe(const PowerMove& move);

}  // namespace zb
