/*
 * Lays pictures out row by row in equal cells on one new canvas. The checkerboard overwrites the
 * background through setPixel, while pictures and labels are blended over it, so transparent parts
 * show the checks. Entries hold references, so their pictures must live until the call returns.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Font.h"

namespace artgen {

Canvas contactSheet(const std::vector<SheetEntry>& entries, int columns, int cellWidth, int cellHeight,
                    const Font* font) {
    constexpr int kGap = 8;
    constexpr int kLabel = 18;
    const int cols = std::max(1, columns);
    // Division rounded up: 11 entries in 5 columns give (11 + 4) / 5 = 3 rows. An empty list still
    // yields one row of background.
    const int rows = std::max(1, static_cast<int>((entries.size() + cols - 1) / cols));
    const int labelSpace = font ? kLabel : 0;
    const int pitchX = cellWidth + kGap;
    const int pitchY = cellHeight + labelSpace + kGap;
    Canvas sheet(cols * pitchX + kGap, rows * pitchY + kGap);
    sheet.fillAll(solid(hex(0x3b3f4a)));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int cx = kGap + static_cast<int>(i % cols) * pitchX;
        const int cy = kGap + static_cast<int>(i / cols) * pitchY;
        // Checkerboard behind the picture.
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                sheet.setPixel(cx + x, cy + y, ((x / 8 + y / 8) % 2 == 0) ? hex(0xc8ccd4) : hex(0xa9aeb8));
        const Canvas& pic = entries[i].picture.get();
        if (pic.width() > 0 && pic.height() > 0) {
            // The 1 in the list stops small pictures from being enlarged. A 560 x 165 picture in a
            // 280 x 165 cell gets 0.5, the tighter of the two ratios.
            const float scale = std::min(
                {1.0f, static_cast<float>(cellWidth) / pic.width(), static_cast<float>(cellHeight) / pic.height()});
            const float w = pic.width() * scale;
            const float h = pic.height() * scale;
            const float x0 = static_cast<float>(cx) + (static_cast<float>(cellWidth) - w) * 0.5f;
            const float y0 = static_cast<float>(cy) + (static_cast<float>(cellHeight) - h) * 0.5f;
            sheet.drawScaled(pic, {x0, y0, x0 + w, y0 + h});
        }
        if (font) {
            const Mask label = font->render(entries[i].label);
            // A label wider than its cell starts at the cell's left edge and runs over on the
            // right.
            const int lx = cx + std::max(0, (cellWidth - label.width()) / 2);
            sheet.fill(label, hex(0xf4f4f4), lx, cy + cellHeight + 4);
        }
    }
    return sheet;
}

}  // namespace artgen
