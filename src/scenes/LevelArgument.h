#pragma once
// The level chosen on the command line: "W-L", two positive whole numbers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zb {

struct LevelArgument {
    int32_t world = 1;
    int32_t level = 1;
};

// Nothing when `text` is not two positive numbers joined by one '-'.
std::optional<LevelArgument> ParseLevelArgument(std::string_view text);

}  // namespace zb
