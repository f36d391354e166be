// The level chosen on the command line ("--level W-L").

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scenes/LevelArgument.h"

namespace {

// Each text in a table goes through ParseLevelArgument, and the result is compared with the
// expected pair, where an empty optional means the text is refused.
TEST(LevelArgument, TakesTwoPositiveNumbersJoinedByADash) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> level;
    };
    // Zero is refused as well as malformed text, and 99999999999 does not fit a 32-bit int.
    const Case cases[] = {
        {"1-3", std::pair{1, 3}},
        {"12-20", std::pair{12, 20}},
        {"1-", std::nullopt},
        {"-3", std::nullopt},
        {"a-b", std::nullopt},
        {"0-1", std::nullopt},
        {"1-3-4", std::nullopt},
        {"", std::nullopt},
        {"1 -3", std::nullopt},
        {"1-+3", std::nullopt},
        {"99999999999-1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<zb::LevelArgument> parsed = zb::ParseLevelArgument(c.text);
        // Stopping on a mismatch here keeps the reads of c.level below from touching an empty
        // optional.
        ASSERT_EQ(parsed.has_value(), c.level.has_value()) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_EQ(parsed->world, c.level->first);
            EXPECT_EQ(parsed->level, c.level->second);
        }
    }
}

}  // namespace
