/*
 * Finds the distances with a one-dimensional transform run down each column and then along each
 * row of the column results. This is exact because a squared distance is the sum of its squared x
 * and y parts, so the second pass can add its part to the first. Both passes share scratch arrays
 * sized for the longer side.
 */
#include "DistanceField.h"

#include <algorithm>
#include <limits>

namespace artgen {
namespace {

// One-dimensional squared Euclidean distance transform (lower envelope of
// parabolas) over f[0..n), in double precision so that the large value
// standing for "no seed" does not swallow the small distances.
void distanceTransform1d(const std::vector<double>& f, std::vector<double>& d, int n, std::vector<int>& v,
                         std::vector<double>& z) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // v[0..k] holds the positions of the parabolas on the envelope, and parabola v[i] is lowest
    // between z[i] and z[i + 1].
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    // Where the parabolas rooted at q and p cross. Equal heights at 0 and 4 give 16 / 8 = 2, the
    // midpoint.
    auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * (q - p));
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        // Drops parabolas that the new one hides completely. z[0] is minus infinity, so a finite s
        // ends the loop before k falls below 0.
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<double>(q)) ++k;
        const double dq = static_cast<double>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

std::vector<float> squaredDistanceToSeeds(const std::vector<bool>& seed, int w, int h) {
    // Finite on purpose: with infinity, meet would subtract infinity from infinity for two
    // unseeded cells and yield NaN.
    constexpr double kFar = 1e20;
    std::vector<double> grid(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = seed[i] ? 0.0 : kFar;
    const int n = std::max(w, h);
    // z needs one entry more than the others for the bound that closes the last range.
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<std::size_t>(y) * w + x];
        distanceTransform1d(f, d, h, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = grid[static_cast<std::size_t>(y) * w + x];
        distanceTransform1d(f, d, w, v, z);
        for (int x = 0; x < w; ++x) grid[static_cast<std::size_t>(y) * w + x] = d[x];
    }
    std::vector<float> out(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) out[i] = static_cast<float>(std::min(grid[i], 1e12));
    return out;
}

}  // namespace artgen
