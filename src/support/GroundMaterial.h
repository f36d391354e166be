#pragma once
// What a piece of ground is made of. The art generator paints the shipped
// levels' grounds with these and the daily level paints its own; both read
// this one list (the generator by the level language's letters and names).
// Standard headers only: the art generator includes it too.

#include <cstdint>

namespace zb {

enum class GroundMaterial : std::uint8_t {
    Grass,
    Soil,
    Stone,
    Brick,
    Sand,
    Ice,
    Wood,
    Gold,
    // The desert's: layered rock under a drift of sand, and the cut blocks of
    // old walls.
    Sandstone,
    Ruin,
    // The glacier's: soft snow, banded blue ice, and the dark glassy walls of
    // ice caves.
    Snow,
    PackedIce,
    IceCave,
};

inline constexpr int kGroundMaterialCount = static_cast<int>(GroundMaterial::IceCave) + 1;

}  // namespace zb
