#pragma once
// Where a text's lines break. Explicit line breaks always break; beyond
// that, lines break at spaces so that none is wider than the width (a single
// word wider than that stands alone on its line, unbroken). A paragraph that
// needs several lines is set as evenly as that number of lines allows: at
// the narrowest width that still gives the same number of lines. So a
// sentence that just overflows becomes two lines of about half its length,
// not a full line and one lone word.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// `measure` gives the drawn width of a piece of text; `maxWidth` <= 0 breaks
// only at explicit line breaks.
std::vector<std::string> BreakLines(std::string_view text, int maxWidth,
                                    const std::function<int(std::string_view)>& measure);

}  // namespace engine::ui
