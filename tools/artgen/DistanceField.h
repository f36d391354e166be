#pragma once

#include <vector>

namespace artgen {

// Exact squared Euclidean distance, in pixels, from every pixel of a
// width x height grid to the nearest pixel whose `seed` flag is set
// (row-major). Pixels with no seed anywhere get a very large value.
std::vector<float> squaredDistanceToSeeds(const std::vector<bool>& seed, int width, int height);

}  // namespace artgen
