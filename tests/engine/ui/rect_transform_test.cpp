/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * how they stay in step with the plain transform of the same object. The geometry tests build
 * elements in a UiTestScene, change them, call Layout() and then compare placement().screenBounds
 * in pixels, with y pointing up. The scene's screen is 1280x720, so the world origin is pixel
 * (640, 360). The last test is about finding components among descendants and needs no layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::ui::RectTransform;

// Compares the four numbers one by one within a thousandth of a pixel, since the layout works in
// floats; `what` tells which case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheElementOnScreen) {
    // The size is the parent's span between the anchors plus sizeDelta, and the pivot lands on the
    // anchor point plus the anchored position. In the top-right row the anchor is (500, 250), the
    // pivot goes to (490, 245), and a 40x20 box with its pivot in that corner starts at (450,
    // 225). In the row with margins the size is 400 - 20 by 200 - 40, centred on (300, 150), so it
    // starts at (110, 70).
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect screen;  // inside a 400x200 parent whose lower-left corner is at (100, 50)
    } cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {450, 225, 40, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        {"stretched across, fixed height at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 8},
         {0, 30},
         {100, 58, 400, 30}},
        {"lower-left pivot offset", {0, 0}, {0, 0}, {0, 0}, {25, 15}, {10, 10}, {125, 65, 10, 10}},
    };
    zbtest::UiTestScene s;
    RectTransform& parent = s.Element("Parent", {100, 50, 400, 200});
    for (const auto& c : cases) {
        RectTransform& rt = RectTransform::Create(s.h.rt(), c.name, &parent.gameObject());
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchored);
        rt.SetSizeDelta(c.sizeDelta);
        // The placement is read only after a layout pass, which turns the values set above into
        // screen bounds.
        s.ui().Layout();
        ExpectRect(rt.placement().screenBounds, c.screen, c.name);
        // No scale is involved here, so the element's own width equals its width on screen.
        EXPECT_NEAR(rt.size().x, c.screen.width, 1e-3f) << c.name;
        // The element is removed and a frame stepped before the next row is set up under the same
        // parent.
        s.h.rt().Destroy(rt.gameObject());
        s.h.Frames(1);
    }
}

TEST(RectTransformTest, HeightSetKeepingAnchorsGrowsFromThePivot) {
    zbtest::UiTestScene s;
    // The aiming arrow: pivot at its foot, so it grows upwards from there.
    RectTransform& arrow = s.Element("Arrow", {600, 300, 20, 10});
    // Half of the width of 20 puts the pivot at x = 600 + 10, so the anchored position is restated
    // as 610 to keep the left edge at 600.
    arrow.SetPivot({0.5f, 0.f});
    arrow.SetAnchoredPosition({610, 300});
    arrow.SetHeightKeepingAnchors(140.f);
    s.ui().Layout();
    ExpectRect(arrow.placement().screenBounds, {600, 300, 20, 140}, "fixed anchors");

    RectTransform& band = s.Element("Band", {0, 0, 0, 0});
    band.SetAnchors({0.f, 0.2f}, {1.f, 0.4f});  // 144 high from the anchors alone
    band.SetHeightKeepingAnchors(100.f);
    EXPECT_EQ(band.anchorMin(), Vec2(0.f, 0.2f));
    // The anchors already give 0.2 x 720 = 144, so a height of 100 needs a size delta of 100 - 144
    // = -44.
    EXPECT_NEAR(band.sizeDelta().y, -44.f, 1e-3f);
    EXPECT_NEAR(band.size().y, 100.f, 1e-3f);
}

TEST(RectTransformTest, ParentRotationAndScaleCarryChildrenAboutThePivot) {
    zbtest::UiTestScene s;
    RectTransform& panel = s.Element("Panel", {540, 260, 200, 200});
    panel.SetPivot({0.5f, 0.5f});
    // The pivot is now the centre, 100 in from each edge of the 200x200 panel: (540 + 100, 260 +
    // 100).
    panel.SetAnchoredPosition({640, 360});
    // In the panel's own coordinates the child's centre is (160, 100) and the panel's is (100,
    // 100), hence 60 to the right.
    RectTransform& child = s.Element("Child", {150, 90, 20, 20}, &panel.gameObject());  // right of the centre
    panel.transform().SetLocalRotation(90.f);
    panel.transform().SetLocalScale({2.f, 2.f, 1.f});
    s.ui().Layout();
    // Child centre was 60 right, 0 up of the panel's pivot; turned a quarter and doubled.
    const Rect b = child.placement().screenBounds;
    EXPECT_NEAR(b.x + b.width / 2, 640.f, 1e-2f);
    EXPECT_NEAR(b.y + b.height / 2, 360.f + 120.f, 1e-2f);
    // The side of 20 is doubled; as the child is square, the quarter turn leaves its bounds square
    // too.
    EXPECT_NEAR(b.width, 40.f, 1e-2f);
    EXPECT_TRUE(child.ContainsScreenPoint({640.f, 480.f}));
    // 640 + 2 x 60 = 760 is where scaling without rotation would put the centre.
    EXPECT_FALSE(child.ContainsScreenPoint({760.f, 360.f}));  // where it was before turning
}

TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    zbtest::UiTestScene s;
    RectTransform& rt = s.Element("Moved", {100, 100, 50, 50});
    const Vec2 before = rt.anchoredPosition();
    rt.transform().SetLocalPosition(rt.transform().localPosition() + engine::Vec3{30.f, -20.f, 0.f});
    // Read before any new Layout(), so the anchored position has to follow the transform without
    // waiting for a layout pass.
    EXPECT_EQ(rt.anchoredPosition(), before + Vec2(30.f, -20.f));
    s.ui().Layout();
    ExpectRect(rt.placement().screenBounds, {130, 80, 50, 50}, "after a direct move");

    // World position: with no camera one world unit is one pixel, origin at the screen centre.
    rt.SetWorldPosition({0.f, 0.f});
    s.ui().Layout();
    // The bounds begin at the screen centre, so the point placed at the world origin is the
    // element's lower-left corner, its pivot.
    ExpectRect(rt.placement().screenBounds, {640, 360, 50, 50}, "placed at world origin");
    EXPECT_NEAR(rt.worldPosition().x, 0.f, 1e-3f);
}

TEST(RectTransformTest, TransformPlacedBeforeTheFirstLayoutKeepsItsPlace) {
    // World units are pixels with the origin at the screen centre; the canvas
    // root is centred on it. The second parent has its pivot at a corner, so
    // the anchored position differs from the local position there.
    enum class Way { MovedAfterCreate, PlacedBeforeTheElementWasAdded, MovedAfterASetter };
    struct Case {
        Way way;
        bool cornerParent;
        const char* what;
    };
    const Case cases[] = {
        {Way::MovedAfterCreate, false, "moved right after being made"},
        {Way::MovedAfterCreate, true, "moved right after being made, corner-pivot parent"},
        {Way::PlacedBeforeTheElementWasAdded, false, "placed before the element was added"},
        {Way::PlacedBeforeTheElementWasAdded, true, "placed before the element was added, corner-pivot parent"},
        {Way::MovedAfterASetter, true, "moved after its size was set"},
    };
    // This is pixel (640 - 200, 360 + 100) = (440, 460). A 50x50 element with a centred pivot
    // therefore starts at (415, 435), whichever parent it has.
    const engine::Vec3 target{-200.f, 100.f, 0.f};
    for (const Case& c : cases) {
        // Each case gets its own scene, because the element has to be placed before the test's
        // first call to Layout().
        zbtest::UiTestScene s;
        engine::GameObject* parent = &s.canvas->gameObject();
        if (c.cornerParent) parent = &s.Element("Parent", {100, 100, 400, 300}).gameObject();
        RectTransform* rt = nullptr;
        switch (c.way) {
            case Way::MovedAfterCreate:
                rt = &RectTransform::Create(s.h.rt(), "Moved", parent);
                rt->transform().SetPosition(target);
                break;
            // A plain object is placed first, so the element added afterwards has to take over a
            // position that it did not set itself.
            case Way::PlacedBeforeTheElementWasAdded: {
                engine::GameObject& o = s.h.rt().CreateObject("Placed", parent);
                o.transform().SetPosition(target);
                rt = &o.AddComponent<RectTransform>();
                rt->SetSizeDelta({50.f, 50.f});
                break;
            }
            case Way::MovedAfterASetter:
                rt = &RectTransform::Create(s.h.rt(), "Sized", parent);
                rt->SetSizeDelta({50.f, 50.f});
                // The setter has already run, and the later move must still win over what it
                // stored.
                rt->transform().SetPosition(target);
                break;
        }
        // In the MovedAfterCreate cases this is the first size set, after the move, so resizing
        // must leave the pivot where it is. For the other two ways it repeats the same value.
        rt->SetSizeDelta({50.f, 50.f});
        s.ui().Layout();
        EXPECT_NEAR(rt->worldPosition().x, target.x, 1e-3f) << c.what;
        EXPECT_NEAR(rt->worldPosition().y, target.y, 1e-3f) << c.what;
        ExpectRect(rt->placement().screenBounds, {415, 435, 50, 50}, c.what);

        // From then on both stay in step: the anchored position moves it.
        rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2(10.f, 0.f));
        s.ui().Layout();
        ExpectRect(rt->placement().screenBounds, {425, 435, 50, 50}, std::string(c.what) + ", then shifted");
    }
}

TEST(RectTransformTest, ElementsAreFoundByRankAmongDescendantsInactiveOnesIncluded) {
    zbtest::UiTestScene s;
    RectTransform& panel = s.Element("SuccessPanel", {0, 0, 400, 400});
    // Creation order is also the expected rank order: the index here is the rank asked for below.
    const char* names[] = {"Score", "HighScore", "Message"};
    engine::GameObject* hidden = nullptr;
    for (const char* n : names) {
        RectTransform& group = s.Element(std::string(n) + "Group", {0, 0, 10, 10}, &panel.gameObject());
        // Each text sits one level below its group, so a search of the panel's direct children
        // alone would find none.
        s.Element(n, {0, 0, 10, 10}, &group.gameObject()).gameObject().AddComponent<engine::ui::Text>().SetText(n);
        if (std::string(n) == "HighScore") hidden = &group.gameObject();
    }
    // The middle group is switched off: if inactive objects were skipped, "Message" would move up
    // to rank 1. Then the panel itself is switched off as well.
    hidden->SetActive(false);
    panel.gameObject().SetActive(false);
    for (size_t rank = 0; rank < 3; ++rank) {
        auto* text = engine::ui::NthInChildren<engine::ui::Text>(panel.gameObject(), rank);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), names[rank]);
    }
    // Ranks count from 0, so 3 is one past the last text and gives null.
    EXPECT_EQ(engine::ui::NthInChildren<engine::ui::Text>(panel.gameObject(), 3), nullptr);
}

}  // namespace
