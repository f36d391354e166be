/*
 * Turns integer lattice points into repeatable pseudo-random numbers and builds smooth and
 * cellular patterns from them. The seed and coordinates alone decide the result, as no state is
 * kept. The float noises find their lattice cell, hash the points around it and combine the
 * values.
 */
#include "Noise.h"

#include <cmath>

namespace artgen {

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(int x, int y, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(float x, float y, std::uint32_t seed) {
    // Floor, unlike a cast, keeps negative input in the right cell: -0.25 gives cell -1 and
    // fraction 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    // Easing gives zero slope at cell edges, which hides the lattice; 0.25 becomes 0.15625.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = hashUnit(ix, iy, seed);
    const float b = hashUnit(ix + 1, iy, seed);
    const float c = hashUnit(ix, iy + 1, seed);
    const float d = hashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 1013u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    // Dividing by the summed weights restores the range: two octaves weigh 0.5 and 0.25, so the
    // divisor is 0.75.
    return total > 0.0f ? sum / total : 0.0f;
}

CellSample cellNoise(float x, float y, std::uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    CellSample s{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const float px = static_cast<float>(gx) + 0.15f + 0.7f * hashUnit(gx, gy, seed);
            const float py = static_cast<float>(gy) + 0.15f + 0.7f * hashUnit(gx, gy, seed ^ 0x5bd1e995u);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < s.nearest) {
                // The old nearest must move to second before it is overwritten.
                s.second = s.nearest;
                s.nearest = d;
                s.cellId = hash2(gx, gy, seed ^ 0x27d4eb2fu);
            } else if (d < s.second) {
                s.second = d;
            }
        }
    return s;
}

}  // namespace artgen
