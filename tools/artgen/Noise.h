#pragma once

#include <cstdint>

namespace artgen {

// Integer hash of a lattice point, uniform over 32 bits.
std::uint32_t hash2(int x, int y, std::uint32_t seed);
// Hash mapped to [0, 1).
float hashUnit(int x, int y, std::uint32_t seed);

// Smoothly interpolated lattice noise in [0, 1); one lattice cell per unit.
float valueNoise(float x, float y, std::uint32_t seed);
// Sum of `octaves` layers of value noise, each twice as fine and half as
// strong; result in [0, 1).
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

// Cellular (Worley) noise: distance to the nearest of one jittered point per
// cell and to the second nearest, plus the id of the nearest cell.
struct CellSample {
    float nearest = 0.0f;
    float second = 0.0f;
    std::uint32_t cellId = 0;
};
CellSample cellNoise(float x, float y, std::uint32_t seed);

}  // namespace artgen
