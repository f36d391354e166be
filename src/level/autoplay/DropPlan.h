#pragma once
// Where a purple bomb's drops pay. Its minis fall straight down from where
// they are dropped, rest on the ground below and carve only what lies within
// a mini blast of where they rest, so the moments worth a tap are those at
// which the bomb passes over ground that its own blast will not take. From a
// flight watched without taps (where a mini dropped at each moment would come
// to rest) and the ground as it stood when the bomb came down, the plan picks
// the moments whose minis together would carve the most ground outside the
// bomb's own blast.

#include <cstdint>
#include <optional>
#include <vector>

#include "bombs/PixelPoint.h"

namespace engine {
class Image;
}

namespace zb {

struct FlightSample {
    float seconds = 0.f;  // game seconds after the release
    PixelPoint at;        // where a mini dropped now would come to rest, in ground pixels
};

struct DropPlan {
    std::vector<float> taps;  // the chosen moments, in order; empty: no drop carves anything
    int32_t pixels = 0;       // the opaque pixels their blasts would add to the bomb's own
};

struct DropPlanLimits {
    int blastRadius = 50;  // the bomb's own blast, pixels
    int miniRadius = 30;   // a mini's blast, pixels
    int drops = 3;         // minis a bomb can drop
    // Samples between two chosen ones at least: a tap is a press and a
    // release on two frames.
    int minGap = 2;
    // When above 0, only minis that will go off now count: those within this
    // many pixels of the blast or of a chosen mini (a blast sets off a mini
    // it reaches, a mini the minis linked to it). At 0 a mini may float
    // anywhere, waiting for a later blast.
    int chainReach = 0;
};

// Where a mini of `radius` pixels dropped at `drop` comes to rest: straight
// below, its rim on the highest opaque pixel under it; nothing when no ground
// lies under it (it falls out of the view). Level objects are not seen here.
std::optional<PixelPoint> RestingPlace(const engine::Image& ground, PixelPoint drop, int radius);

// Greedy: each pick is the allowed sample that adds the most still uncovered
// opaque pixels; ties go to the earlier sample, so the plan depends only on
// its input.
DropPlan PlanDrops(const engine::Image& ground, const std::vector<FlightSample>& samples, PixelPoint impact,
                   const DropPlanLimits& limits = {});

}  // namespace zb
