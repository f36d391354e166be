/*
 * Splits text such as "3-12" at its first dash into a world and a level, accepting whole numbers
 * above zero.
 */
#include "scenes/LevelArgument.h"

#include <charconv>

namespace zb {

std::optional<int32_t> PositiveNumber(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Requiring `stop` to reach `end` refuses trailing characters: "1-2-3" fails on its second
    // part, "2-3", where parsing stops after the 2.
    if (text.empty() || error != std::errc{} || stop != end || value <= 0) return std::nullopt;
    return value;
}

std::optional<LevelArgument> ParseLevelArgument(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> world = PositiveNumber(text.substr(0, dash));
    const std::optional<int32_t> level = PositiveNumber(text.substr(dash + 1));
    if (!world || !level) return std::nullopt;
    return LevelArgument{*world, *level};
}

}  // namespace zb
