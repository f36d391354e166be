#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

class Font;

struct SheetEntry {
    std::string label;
    std::reference_wrapper<const Canvas> picture;
};

// A review sheet: every picture shrunk to fit a cell of `cellWidth` x
// `cellHeight`, on a checkerboard that shows transparency, labelled below
// when a font is given.
Canvas contactSheet(const std::vector<SheetEntry>& entries, int columns, int cellWidth, int cellHeight,
                    const Font* font);

}  // namespace artgen
