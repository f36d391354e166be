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
    // The power the move is for: a single tap is a green split or one purple
    // drop. None for moves made by hand, told apart by their taps then.
    BombPower kind = BombPower::None;
    // Game seconds after the release at which the steering drag begins.
    static constexpr float kSteerFrom = 0.2f;

    bool none() const { return taps.empty() && steerSeconds <= 0.f; }
    bool operator==(const PowerMove&) const = default;
};

// What a shot's flight, watched without a power move, tells the search
// about the moves worth trying for it.
struct FlightNotes {
    // Game seconds from the release until the bomb came down (stopped on the
    // ground or ran out of spin); 0 when unknown.
    float seconds = 0.f;
    // A purple bomb's drop plans (tap moments in order), best first: where
    // its minis would carve most and go off with its blast, then where they
    // would carve most wherever they float.
    std::vector<std::vector<float>> dropPlans{};
    // What the first plan's minis would add to the shot, percentage points.
    float dropPercent = 0.f;

    bool operator==(const FlightNotes&) const = default;
};

// The moves the search tries for a bomb with `power` after a pull whose
// plain flight gave `flight`; none for BombPower::None. A green bomb splits
// at moments along any flight and shortly before this one comes down; a
// purple bomb drops where its plans say (no plan: no move); a ghost bomb
// steers toward eight directions for a short and a long hold.
std::vector<PowerMove> PowerMoves(BombPower power, const FlightNotes& flight = {});

// "-", "split at 0.60 s", "drops at 0.90/1.00/1.10 s", "steer 45deg for 0.6 s".
std::string Describe(const PowerMove& move);
// The power the move plays: its kind, or for a move without one, steering,
// drops (several taps) or a split (one tap); None when the move does nothing.
BombPower PowerPlayed(const PowerMove& move);

}  // namespace zb
