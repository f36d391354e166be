#pragma once
// The guide's pages and the levels that show them: the first four levels of
// world 1 teach the throw, and the level where each special bomb first
// appears explains its power. A level not in the table shows no guide.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zb {

// In the order the guide panel holds its pages.
enum class GuidePage : std::uint8_t { Pull, Aim, Goal, Stars, Ghost, Green, Purple };
inline constexpr std::size_t kGuidePageCount = 7;

struct GuidedLevel {
    std::int32_t world;
    std::int32_t level;
    GuidePage page;
};

inline constexpr std::array<GuidedLevel, 7> kGuidedLevels{{
    {1, 1, GuidePage::Pull},
    {1, 2, GuidePage::Aim},
    {1, 3, GuidePage::Goal},
    {1, 4, GuidePage::Stars},
    {2, 1, GuidePage::Ghost},
    {2, 3, GuidePage::Green},
    {2, 5, GuidePage::Purple},
}};

// The page a level shows when it starts, if any.
constexpr std::optional<GuidePage> GuidePageOf(std::int32_t world, std::int32_t level) {
    for (const GuidedLevel& guided : kGuidedLevels)
        if (guided.world == world && guided.level == level) return guided.page;
    return std::nullopt;
}

}  // namespace zb
