#pragma once
// The level chosen on the command line, "W-L", and the positive whole
// numbers the command line's counts and worlds are.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zb {

struct LevelArgument {
    int32_t world = 1;
    int32_t level = 1;
};

// Nothing when `text` is not a positive whole number (digits only).
std::optional<int32_t> PositiveNumber(std::string_view text);

// Nothing when `text` is not two positive numbers joined by one '-'.
std::optional<LevelArgument> ParseLevelArgument(std::string_view text);

}  // namespace zb
