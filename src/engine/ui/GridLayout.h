#pragma once
// Places the children in a grid of equal cells, row by row from the top-left.
// With `columns` > 0 the grid has that many columns; with 0, as many as fit
// the width. The filled cells are aligned as a block by `childAlignment`
// (vertically within the height it had when the pass began).

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f, 0.f};
    int columns = 0;
    // Sets the element's own height to what its rows take: the content of a
    // scroll view (with a top pivot it grows downwards).
    bool fitHeight = false;

    void Arrange(RectTransform& self, Vec2 selfSize) override;
};

}  // namespace engine::ui
