#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Color.h"
#include "support/GroundMaterial.h"

namespace artgen {

// What a piece of ground is made of (the game's one list): decides its
// texture, its outline colour and what grows or lies on its upward-facing
// edges.
using Material = zb::GroundMaterial;

enum class TopEdge : std::uint8_t { None, Grass, Snow, Sand };

std::optional<Material> materialFromName(std::string_view name);
std::string_view materialName(Material material);
TopEdge topEdgeOf(Material material);
// The dark rim drawn just inside the ground's edge.
Color outlineOf(Material material);
// The body colour at a ground pixel; `seed` varies the pattern per level.
Color textureAt(Material material, int x, int y, std::uint32_t seed);

}  // namespace artgen
