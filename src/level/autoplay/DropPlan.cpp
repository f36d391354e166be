/*
 * Works out on a map of ground pixels when a bomb should drop its minis, and where a falling mini
 * stops. PlanDrops marks the bomb's own blast first, then repeatedly takes the sample whose disc
 * clears the most unmarked pixels and marks that disc too, so later picks count only what is left.
 * RestingPlace scans the columns under a mini's width, with y growing upwards. Both only read the
 * image.
 */
#include "level/autoplay/DropPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bombs/GroundPixels.h"
#include "engine/graphics/Image.h"

namespace zb {

namespace {

// Calls `visit(index)` for each pixel of the picture within `radius` of `centre`.
bool Within(PixelPoint a, PixelPoint b, int reach) {
    const long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= static_cast<long>(reach) * reach;
}

template <class Visit> void ForDisc(const engine::Image& image, PixelPoint centre, int radius, Visit&& visit) {
    const int y0 = std::max(0, centre.y - radius), y1 = std::min(image.Height() - 1, centre.y + radius);
    const int x0 = std::max(0, centre.x - radius), x1 = std::min(image.Width() - 1, centre.x + radius);
    for (int y = y0; y <= y1; ++y) {
        const int dy = y - centre.y;
        for (int x = x0; x <= x1; ++x) {
            const int dx = x - centre.x;
            if (dx * dx + dy * dy <= radius * radius) visit(y * image.Width() + x);
        }
    }
}

}  // namespace

DropPlan PlanDrops(const engine::Image& ground, const std::vector<FlightSample>& samples, PixelPoint impact,
                   const DropPlanLimits& limits) {
    DropPlan plan;
    if (ground.Width() <= 0 || ground.Height() <= 0 || samples.empty()) return plan;
    // Covered: not opaque, or carved already by the bomb's blast or a chosen mini's.
    std::vector<uint8_t> covered(static_cast<size_t>(ground.Width()) * static_cast<size_t>(ground.Height()), 0);
    for (int y = 0; y < ground.Height(); ++y) {
        for (int x = 0; x < ground.Width(); ++x) {
            covered[static_cast<size_t>(y * ground.Width() + x)] = IsOpaque(ground.GetPixel(x, y)) ? 0 : 1;
        }
    }
    // Returns only the pixels newly marked, so overlapping discs are not counted twice.
    const auto cover = [&](PixelPoint centre, int radius) {
        int32_t added = 0;
        ForDisc(ground, centre, radius, [&](int index) {
            uint8_t& c = covered[static_cast<size_t>(index)];
            added += c == 0;
            c = 1;
        });
        return added;
    };
    // Must come before the picks, or they would be credited with ground the blast takes anyway.
    // Its count is ignored, which keeps the blast out of plan.pixels.
    cover(impact, limits.blastRadius);
    std::vector<size_t> chosen;
    for (int pick = 0; pick < limits.drops; ++pick) {
        int32_t bestGain = 0;
        size_t best = samples.size();
        for (size_t i = 0; i < samples.size(); ++i) {
            // The gap is counted in samples, not seconds: with minGap 2 and sample 5 chosen, 4, 5
            // and 6 are out.
            const bool tooClose = std::any_of(chosen.begin(), chosen.end(), [&](size_t c) {
                return std::abs(static_cast<long>(c) - static_cast<long>(i)) < limits.minGap;
            });
            // Tested again on each pick because chosen grows: a sample beyond the blast's reach
            // can qualify once a mini near it is taken.
            const bool chained = limits.chainReach <= 0 || Within(samples[i].at, impact, limits.chainReach) ||
                                 std::any_of(chosen.begin(), chosen.end(), [&](size_t c) {
                                     return Within(samples[i].at, samples[c].at, limits.chainReach);
                                 });
            if (tooClose || !chained) continue;
            int32_t gain = 0;
            ForDisc(ground, samples[i].at, limits.miniRadius,
                    [&](int index) { gain += covered[static_cast<size_t>(index)] == 0; });
            // The strict comparison keeps the earlier of equal samples, and leaves best at
            // samples.size() when nothing gains, which ends the picking.
            if (gain > bestGain) {
                bestGain = gain;
                best = i;
            }
        }
        if (best == samples.size()) break;
        chosen.push_back(best);
        plan.pixels += cover(samples[best].at, limits.miniRadius);
    }
    // Picks come in order of gain; sorting the indices puts the taps back in sample order.
    std::sort(chosen.begin(), chosen.end());
    for (const size_t i : chosen) plan.taps.push_back(samples[i].seconds);
    return plan;
}

std::optional<PixelPoint> RestingPlace(const engine::Image& ground, PixelPoint drop, int radius) {
    std::optional<int> restY;
    const int top = std::min(drop.y, ground.Height() - 1);
    for (int dx = -radius; dx <= radius; ++dx) {
        const int x = drop.x + dx;
        if (x < 0 || x >= ground.Width()) continue;
        // The rim meets this column sqrt(r^2 - dx^2) below the centre.
        const int below = static_cast<int>(std::sqrt(static_cast<float>(radius * radius - dx * dx)));
        for (int y = top - below; y >= 0; --y) {
            if (y >= ground.Height()) continue;
            if (ground.GetPixel(x, y).a < kOpaqueAlpha) continue;
            // The centre height at which the rim touches this column; the highest one stops the
            // mini. With radius 5 and flat ground at y 10, column dx 3 (below 4) gives 14 and the
            // middle column 15, so 15 wins.
            restY = std::max(restY.value_or(y + below), y + below);
            break;
        }
    }
    if (!restY) return std::nullopt;
    return PixelPoint{drop.x, std::min(*restY, drop.y)};
}

}  // namespace zb
