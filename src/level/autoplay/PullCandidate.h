#pragma once
// One pull of the launcher as the autoplay player thinks of it: a direction
// from the hook (degrees, counter-clockwise from +x; 180 pulls straight back
// to the left, 270 straight down) and a reach, the share of the pull
// circle's radius the finger goes out to. Turning a pull into a finger point
// needs only the hook and the circle, so the search can reason about pulls
// without a scene.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "level/autoplay/PowerMove.h"

namespace zb {

struct PullCandidate {
    float angleDegrees = 225.f;
    float reach = 1.f;  // 0..1 of the pull circle's radius
    // What the finger does after the release, for the bomb's power.
    PowerMove power{};

    bool operator==(const PullCandidate&) const = default;
};

// The grid the search starts from and how it narrows down.
struct PullGrid {
    float minAngle = 180.f;
    float maxAngle = 275.f;
    int angleSteps = 12;  // values from minAngle to maxAngle inclusive
    float minReach = 0.35f;
    float maxReach = 1.f;
    int reachSteps = 5;    // values from minReach to maxReach inclusive
    int refineRounds = 2;  // each round tries the 8 neighbours at half the previous spacing
};

// The finger's world point for `pull`: hook + reach * radius in its direction.
engine::Vec2 FingerPoint(engine::Vec2 hook, float pullRadius, const PullCandidate& pull);

// Every grid point, angles outer, reaches inner; steps below 2 give the minimum only.
std::vector<PullCandidate> CoarsePulls(const PullGrid& grid);

// The 8 neighbours of `centre` at the given spacing, kept inside the grid's bounds
// (neighbours that fall outside are clamped; duplicates of `centre` are left out).
std::vector<PullCandidate> NeighbourPulls(const PullCandidate& centre, float angleSpacing, float reachSpacing,
                                          const PullGrid& grid);

// Spacing between neighbouring grid values (0 when the grid has one value).
float AngleSpacing(const PullGrid& grid);
float ReachSpacing(const PullGrid& grid);

// "215.0deg x 0.80" for logs and tables, with the power move after it when there is one.
std::string Describe(const PullCandidate& pull);

}  // namespace zb
