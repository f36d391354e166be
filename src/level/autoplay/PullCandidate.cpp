/*
 * Generates the candidate pulls the shot search tries and converts a pull to a world point. The
 * coarse pass spans the whole grid; the search then asks for neighbours of its best pull, halving
 * both spacings between rounds, within the same bounds. Results depend on the arguments alone,
 * with no shared state.
 */
#include "level/autoplay/PullCandidate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zb {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

float GridValue(float lo, float hi, int steps, int i) {
    // One step would divide by zero below. With 180 to 275 in 12 steps, i = 1 gives 180 + 95 / 11,
    // about 188.6, and i = 11 gives 275.
    if (steps < 2) return lo;
    return lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps - 1);
}

}  // namespace

engine::Vec2 FingerPoint(engine::Vec2 hook, float pullRadius, const PullCandidate& pull) {
    const float radians = pull.angleDegrees * kDegreesToRadians;
    const float distance = std::clamp(pull.reach, 0.f, 1.f) * pullRadius;
    return {hook.x + std::cos(radians) * distance, hook.y + std::sin(radians) * distance};
}

std::vector<PullCandidate> CoarsePulls(const PullGrid& grid) {
    // Zero or negative steps still yield one value, so the list is never empty; the default grid
    // gives 12 * 5 = 60 pulls.
    const int angles = std::max(grid.angleSteps, 1);
    const int reaches = std::max(grid.reachSteps, 1);
    std::vector<PullCandidate> out;
    out.reserve(static_cast<size_t>(angles * reaches));
    for (int a = 0; a < angles; ++a) {
        for (int r = 0; r < reaches; ++r) {
            out.push_back({GridValue(grid.minAngle, grid.maxAngle, grid.angleSteps, a),
                           GridValue(grid.minReach, grid.maxReach, grid.reachSteps, r)});
        }
    }
    return out;
}

float AngleSpacing(const PullGrid& grid) {
    return grid.angleSteps < 2 ? 0.f : (grid.maxAngle - grid.minAngle) / static_cast<float>(grid.angleSteps - 1);
}

float ReachSpacing(const PullGrid& grid) {
    return grid.reachSteps < 2 ? 0.f : (grid.maxReach - grid.minReach) / static_cast<float>(grid.reachSteps - 1);
}

std::vector<PullCandidate> NeighbourPulls(const PullCandidate& centre, float angleSpacing, float reachSpacing,
                                          const PullGrid& grid) {
    std::vector<PullCandidate> out;
    for (int da = -1; da <= 1; ++da) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (da == 0 && dr == 0) continue;
            const PullCandidate p{
                std::clamp(centre.angleDegrees + static_cast<float>(da) * angleSpacing, grid.minAngle, grid.maxAngle),
                std::clamp(centre.reach + static_cast<float>(dr) * reachSpacing, grid.minReach, grid.maxReach)};
            // Clamping can fold neighbours onto the centre or each other, and each pull costs the
            // search a replay. At minimum angle and reach, 3 of the 8 remain.
            if (p == centre || std::find(out.begin(), out.end(), p) != out.end()) continue;
            out.push_back(p);
        }
    }
    return out;
}

std::string Describe(const PullCandidate& pull) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1fdeg x %.2f", static_cast<double>(pull.angleDegrees),
                  static_cast<double>(pull.reach));
    if (pull.power.none()) return text;
    return std::string(text) + " + " + Describe(pull.power);
}

}  // namespace zb
