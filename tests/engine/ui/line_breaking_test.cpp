// Where lines break: at spaces within the width, at every explicit break,
// never inside a word, and set evenly so that a sentence that just
// overflows does not leave one word alone on its last line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/LineBreaking.h"

namespace {

using engine::ui::BreakLines;
using Lines = std::vector<std::string>;

// Every character ten units wide: widths are easy to reason about.
int Monospace(std::string_view s) { return static_cast<int>(s.size()) * 10; }

TEST(LineBreaking, BreaksEvenlyAtSpacesAndExplicitBreaks) {
    struct Case {
        const char* what;
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"fits", "Press the bomb", 200, {"Press the bomb"}},
        {"no wrapping", "Press the bomb and pull it back", 0, {"Press the bomb and pull it back"}},
        // Filled greedily this would be "Press the bomb and pull it" / "back".
        {"no lone last word", "Press the bomb and pull it back", 280, {"Press the bomb", "and pull it back"}},
        {"three even lines",
         "one two three four five six seven eight nine",
         200,
         {"one two three", "four five six", "seven eight nine"}},
        {"explicit breaks", "una\ndos tres", 0, {"una", "dos tres"}},
        {"explicit breaks and wrapping", "uno dos\ntres cuatro cinco", 110, {"uno dos", "tres cuatro", "cinco"}},
        {"an empty line stays", "arriba\n\nabajo", 200, {"arriba", "", "abajo"}},
        {"a word wider than the width", "supercalifragilistic es", 100, {"supercalifragilistic", "es"}},
        {"nothing", "", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines lines = BreakLines(c.text, c.width, Monospace);
        EXPECT_EQ(lines, c.lines);
        if (c.width > 0) {
            for (const std::string& line : lines) {
                if (line.find(' ') != std::string::npos) {
                    EXPECT_LE(Monospace(line), c.width) << line;
                }
            }
        }
    }
}

}  // namespace
