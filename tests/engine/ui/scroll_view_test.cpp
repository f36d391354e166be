/*
 * Drives a vertical scroll view with simulated pointer input and checks where its content goes,
 * what its listeners are told, and how it glides or springs back once released. The content's
 * anchored y runs from -600 with the top of the list showing to 0 with the bottom showing, so the
 * normalized y is -y / 600. Frames are stepped after input or a direct change before the reports
 * are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Vec2;
using engine::ui::ScrollView;

// A 300x300 view over a list 900 high (a worlds list), showing its top.
class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        auto& view = s.Element("Worlds", {400, 100, 300, 300});
        view.gameObject().AddComponent<engine::ui::Image>();
        scroll = &view.gameObject().AddComponent<ScrollView>();
        scroll->horizontal = false;
        // The content's top edge is at -600 + 900 = 300, level with the top of the view; 900 - 300
        // = 600 is left to scroll.
        content = &s.Element("Content", {0, -600, 300, 900}, &view.gameObject());
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](Vec2 v) { reported.push_back(v); });
        s.h.Frames(2);
    }

    // Declared before the scene and so destroyed after it, as a listener inside the scene writes
    // here.
    std::vector<Vec2> reported;
    zbtest::UiTestScene s;
    ScrollView* scroll = nullptr;
    engine::ui::RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, ReportsItsNormalizedPositionWithOneAtTheTop) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.f);
    EXPECT_TRUE(reported.empty());  // nothing moved yet

    // Without inertia the content stays where the pointer leaves it: -600 + 300 = -300, which is
    // 300 / 600 = 0.5.
    scroll->inertia = false;
    s.h.Drag({550, 150}, {550, 450}, 10);  // pull the list up by 300: half way down
    s.h.Frames(1);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.5f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().y, -300.f, 1e-3f);

    scroll->SetNormalizedPosition({0.f, 0.f});  // the bottom
    s.h.Frames(1);
    EXPECT_NEAR(reported.back().y, 0.f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(ScrollViewTest, ReleasedDragGlidesOnUntilStopped) {
    s.h.Drag({550, 150}, {550, 250}, 5);  // a flick of 20 px per frame
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 100.f);
    s.h.Frames(5);
    const float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, released + 10.f);
    s.h.rt().time().timeScale = 0.f;  // scrolling runs on real time
    s.h.Frames(1);
    EXPECT_GT(content->anchoredPosition().y, glided);

    scroll->StopMovement();
    const float stopped = content->anchoredPosition().y;
    s.h.Frames(10);
    EXPECT_EQ(scroll->velocity(), Vec2{});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(ScrollViewTest, PulledPastTheTopItResistsAndSpringsBack) {
    // The last argument keeps the pointer down, so the resistance can be measured before the
    // release starts the spring.
    s.h.Drag({550, 350}, {550, 150}, 10, false);  // down by 200 while at the top
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, -600.f);
    EXPECT_GT(pulled, -800.f);  // less than the finger moved
    s.h.PointerUp({550, 150});
    s.h.Seconds(1.f);
    EXPECT_NEAR(content->anchoredPosition().y, -600.f, 0.5f);
    EXPECT_NEAR(reported.back().y, 1.f, 1e-3f);

    scroll->movement = engine::ui::ScrollMovement::Clamped;
    s.h.Drag({550, 350}, {550, 150}, 10, false);
    // Clamped gives no travel past the edge, even while the pointer is still held.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -600.f);
    s.h.PointerUp({550, 150});
}

}  // namespace
