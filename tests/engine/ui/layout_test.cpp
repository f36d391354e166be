/*
 * Checks the rectangles that grid and vertical layouts give their children. Children start with
 * placeholder sizes and positions, one frame runs the layout, and the resulting screen rectangles
 * are compared with values worked out from cell size, spacing and padding. Since y points up, rows
 * and list entries descend from the top edge of the parent towards smaller y.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayout.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::ui::GridLayout;
using engine::ui::RectTransform;

Vec2 LowerLeft(const RectTransform& rt) { return {rt.placement().screenBounds.x, rt.placement().screenBounds.y}; }

TEST(LayoutTest, GridPlacesCellsRowByRowAndKeepsThemWhenSwitchedOff) {
    zbtest::UiTestScene s;
    auto& box = s.Element("RemainingBombs", {100, 100, 400, 200});  // top edge at y 300
    auto& grid = box.gameObject().AddComponent<GridLayout>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    grid.columns = 3;
    grid.padding = {8, 0, 4, 0};
    std::vector<RectTransform*> icons;
    for (int i = 0; i < 5; ++i)
        icons.push_back(&s.Element("Icon" + std::to_string(i), {0, 0, 1, 1}, &box.gameObject()));
    s.h.Frames(1);
    // The first cell starts at x 100 + 8 and y 300 - 4 - 40 = 256. Columns advance by 50 + 10 and
    // rows go down by 40 + 5, so the fourth icon wraps to (108, 211).
    const Vec2 expected[] = {{108, 256}, {168, 256}, {228, 256}, {108, 211}, {168, 211}};
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(LowerLeft(*icons[i]), expected[i]) << i;
        EXPECT_EQ(icons[i]->size(), Vec2(50, 40)) << i;
    }

    // Switched off, hiding an icon leaves the others where they are.
    grid.SetEnabled(false);
    // Has to come after the grid is switched off, since an enabled grid closes the gap a hidden
    // child leaves.
    icons[0]->gameObject().SetActive(false);
    s.h.Frames(1);
    EXPECT_EQ(LowerLeft(*icons[1]), expected[1]);
    grid.SetEnabled(true);
    s.h.Frames(1);
    EXPECT_EQ(LowerLeft(*icons[1]), expected[0]);  // on again: the rest close up
}

TEST(LayoutTest, GridAlignsAShortRowAndFitsColumnsToTheWidth) {
    zbtest::UiTestScene s;
    auto& box = s.Element("Box", {0, 0, 330, 100});
    auto& grid = box.gameObject().AddComponent<GridLayout>();
    grid.cellSize = {100, 100};
    grid.spacing = {15, 0};
    grid.childAlignment = engine::ui::Alignment::UpperCenter;
    auto& a = s.Element("A", {0, 0, 1, 1}, &box.gameObject());
    auto& b = s.Element("B", {0, 0, 1, 1}, &box.gameObject());
    s.h.Frames(1);
    // Each side gets (330 - 215) / 2 = 57.5, and B follows 100 + 15 further on.
    EXPECT_EQ(LowerLeft(a), Vec2(57.5f, 0));  // two cells, 215 wide, centred in 330
    EXPECT_EQ(LowerLeft(b), Vec2(172.5f, 0));
    // With four children the first row is full: 3 * 100 + 2 * 15 = 330 uses the entire width, so
    // centring no longer shifts it.
    for (int i = 0; i < 2; ++i) s.Element("More", {0, 0, 1, 1}, &box.gameObject());
    s.h.Frames(1);
    EXPECT_EQ(LowerLeft(a), Vec2(0, 0));  // 330 wide fits three columns of 100 + 15
    EXPECT_EQ(LowerLeft(b), Vec2(115, 0));
}

TEST(LayoutTest, VerticalListStacksFromTheTopHonouringLayoutElements) {
    zbtest::UiTestScene s;
    auto& list = s.Element("Slots", {100, 100, 300, 400});  // top at 500
    auto& layout = list.gameObject().AddComponent<engine::ui::VerticalLayout>();
    layout.spacing = 10;
    auto& first = s.Element("First", {0, 0, 50, 60}, &list.gameObject());
    auto& skipped = s.Element("Badge", {5, 5, 20, 20}, &list.gameObject());
    skipped.gameObject().AddComponent<engine::ui::LayoutElement>().ignoreLayout = true;
    auto& second = s.Element("Second", {0, 0, 50, 60}, &list.gameObject());
    // Takes precedence over the element's own height of 60.
    second.gameObject().AddComponent<engine::ui::LayoutElement>().preferredHeight = 80;
    s.h.Frames(1);
    // The first entry hangs from the top: 500 - 60 = 440. The next starts 10 lower and is 80 high:
    // 440 - 10 - 80 = 350. Both are widened from 50 to the list's 300. The ignored child between
    // them takes no space and keeps its offset of 5 from the list's corner.
    EXPECT_EQ(first.placement().screenBounds, (Rect{100, 440, 300, 60}));
    EXPECT_EQ(second.placement().screenBounds, (Rect{100, 350, 300, 80}));
    EXPECT_EQ(skipped.placement().screenBounds, (Rect{105, 105, 20, 20}));
}

}  // namespace
