/*
 * Works in three steps: settle the column count, measure the block of filled cells, then hand each
 * child its cell through PlaceInCell.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayout::Arrange(RectTransform& self, Vec2 selfSize) {
    const std::vector<RectTransform*> children = LaidOutChildren(self.gameObject());
    if (children.empty()) {
        if (fitHeight) self.SetHeightKeepingAnchors(padding.top + padding.bottom);
        return;
    }
    const int count = static_cast<int>(children.size());
    const float innerWidth = selfSize.x - padding.left - padding.right;
    int perRow = columns;
    // n cells need n - 1 gaps, hence the spacing added to the width: 320 wide with cells of 100
    // and gaps of 10 gives 330 / 110 = 3 columns.
    if (perRow <= 0) {
        const float pitch = cellSize.x + spacing.x;
        perRow = pitch > 0.f ? std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / pitch))) : 1;
    }
    // With fewer children than columns, the block is only as wide as the cells in use, so
    // alignment centres those.
    const int usedColumns = std::min(perRow, count);
    // Rounds up: 7 children at 3 per row give 9 / 3 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    const Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                     rows * cellSize.y + (rows - 1) * spacing.y};
    if (fitHeight) {
        const float height = padding.top + padding.bottom + block.y;
        if (height != selfSize.y) self.SetHeightKeepingAnchors(height);
    }
    const Vec2 inner{innerWidth, selfSize.y - padding.top - padding.bottom};
    const Vec2 align = AlignmentFraction(childAlignment);
    const Vec2 start{padding.left + (inner.x - block.x) * align.x, padding.top + (inner.y - block.y) * (1.f - align.y)};
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow;
        const int row = i / perRow;
        PlaceInCell(*children[static_cast<size_t>(i)],
                    {start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)}, cellSize);
    }
}

}  // namespace engine::ui
