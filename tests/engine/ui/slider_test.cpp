/*
 * Checks that a slider clamps its value to the range, sizes its fill to match, tells listeners
 * about changes and takes pointer input only while interactable. The fixture's range of 0 to 100
 * over 400 pixels makes one unit four pixels wide. A frame is stepped after setting a value before
 * the fill's placement is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::ui::Slider;

// The destroy indicator: 0..100, a fill image in a fill area, 400 px wide.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        auto& rt = s.Element("DestroyIndicator", {100, 600, 400, 30});
        rt.gameObject().AddComponent<engine::ui::Image>();
        slider = &rt.gameObject().AddComponent<Slider>();
        auto& area = s.Element("FillArea", {0, 0, 400, 30}, &rt.gameObject());
        fill = &engine::ui::RectTransform::Create(s.h.rt(), "Fill", &area.gameObject());
        fill->gameObject().AddComponent<engine::ui::Image>();
        // With no size delta the fill's width comes from its anchors alone, with no margin added.
        fill->SetSizeDelta({0, 0});
        slider->SetFillRect(fill);
        slider->SetRange(0.f, 100.f);
        slider->onValueChanged.AddListener([this](float v) { told.push_back(v); });
    }

    // Outlives the scene below, whose slider holds a listener that writes here.
    std::vector<float> told;
    zbtest::UiTestScene s;
    Slider* slider = nullptr;
    engine::ui::RectTransform* fill = nullptr;
};

TEST_F(SliderTest, ValueIsClampedToTheRangeAndTheFillFollowsIt) {
    const struct {
        float set, value, normalized;
    } cases[] = {{40.f, 40.f, 0.4f}, {140.f, 100.f, 1.f}, {-5.f, 0.f, 0.f}, {62.5f, 62.5f, 0.625f}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << c.set;
        s.h.Frames(1);
        EXPECT_NEAR(fill->placement().screenBounds.width, 400.f * c.normalized, 1e-3f) << c.set;
    }
    // Listeners get the clamped values, 100 for 140 and 0 for -5, not the ones passed in.
    EXPECT_EQ(told, (std::vector<float>{40.f, 100.f, 0.f, 62.5f}));
    slider->SetValue(62.5f);  // unchanged: nobody is told
    slider->SetValueWithoutNotify(10.f);
    EXPECT_EQ(told.size(), 4u);
    EXPECT_EQ(slider->fillImage(), fill->gameObject().GetComponent<engine::ui::Image>());
}

TEST_F(SliderTest, PointerSetsTheValueOnlyWhenInteractable) {
    // (400 - 100) / 400 = 0.75 of the range.
    s.h.Tap({400, 615});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 75.f);
    slider->SetInteractable(false);  // display only
    // If it were accepted, this drag would end at (150 - 100) / 400, a value of 12.5.
    s.h.Drag({400, 615}, {150, 615});
    EXPECT_FLOAT_EQ(slider->value(), 75.f);
}

}  // namespace
