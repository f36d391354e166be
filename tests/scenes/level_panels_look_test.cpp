// The level screen's panels read clearly: the success card's figures stand
// out from the card; the destroy indicator's figure looks the same at 0 % as
// at any other value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

// Relative luminance of a colour given in 0..1 sRGB components.
float Luminance(float r, float g, float b) {
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

// The contrast ratio of two luminances, 1 (none) to 21 (black on white).
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The card's own picture under the centre of `label`, a child of the card.
engine::Color32 CardUnder(engine::ui::Image& card, engine::ui::Text& label) {
    const engine::Image& picture = *card.sprite()->image();
    const engine::Vec2 cardSize = card.rectTransform().sizeDelta();
    const engine::Vec2 at = label.rectTransform().anchoredPosition();
    const int x = static_cast<int>((0.5f + at.x / cardSize.x) * static_cast<float>(picture.Width()));
    const int y = static_cast<int>((0.5f + at.y / cardSize.y) * static_cast<float>(picture.Height()));
    return picture.GetPixel(x, y);
}

// A level won at 100 %, its success panel shown.
struct Won {
    Won() : s(TestLevel{}) {
        EXPECT_TRUE(s.WaitForHook());
        s.gc().SetNumOriginalPixels(100);
        s.gc().SetTargetSliderValue(0);
        EXPECT_TRUE(s.StepUntil([&] { return s.gc().levelSuccessPanel->activeSelf(); }, 8.f));
    }
    engine::ui::Text& PanelText(size_t rank) {
        return *engine::ui::NthInChildren<engine::ui::Text>(*s.gc().levelSuccessPanel, rank);
    }
    LevelScene s;
};

TEST(LevelPanelsLook, TheSuccessCardsScoreFiguresContrastWithTheCard) {
    Won w;
    auto* card = w.s.gc().levelSuccessPanel->GetChild(1)->GetComponent<engine::ui::Image>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->sprite(), nullptr);
    for (const size_t rank : {size_t{3}, size_t{5}}) {
        engine::ui::Text& figure = w.PanelText(rank);
        SCOPED_TRACE(figure.gameObject().name());
        const engine::Color32 under = CardUnder(*card, figure);
        const float cardLuminance = Luminance(under.r / 255.f, under.g / 255.f, under.b / 255.f);
        const engine::Color letters = figure.drawnColor();
        EXPECT_FLOAT_EQ(letters.a, 1.f);
        EXPECT_GE(Contrast(Luminance(letters.r, letters.g, letters.b), cardLuminance), 4.5f)
            << "the figures read on the card as well as body text should";
    }
}

TEST(LevelPanelsLook, TheIndicatorsFigureLooksTheSameAtZeroAsAtAnyOtherPercentage) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    const engine::ui::Text& figure = *gc.actualPercentageText;
    const auto* outline = figure.gameObject().GetComponent<engine::ui::TextOutline>();
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(figure.text(), "0%");
    const engine::Color atZero = figure.drawnColor();
    const engine::Color outlineAtZero = outline->effectColor;
    EXPECT_EQ(atZero, engine::Color::White()) << "light letters on the dark bar, not greyed";

    gc.SetNumOriginalPixels(100);
    gc.SetTargetSliderValue(63);
    ASSERT_TRUE(s.StepUntil([&] { return figure.text() == "37%"; }, 2.f));
    s.h().Frames(2);
    EXPECT_EQ(figure.drawnColor(), atZero);
    EXPECT_EQ(outline->effectColor, outlineAtZero);
    EXPECT_EQ(figure.fontSize(), 26);
}

}  // namespace
}  // namespace zbtest
