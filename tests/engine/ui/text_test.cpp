/*
 * Checks text both by its measured size and by the pixels it leaves in a grabbed frame. Measuring
 * tests read PreferredSize() straight after a change, while drawing tests step a frame first and
 * then count pixels of one colour with InkIn(). Colours are chosen so that the text and its
 * outline can be told apart.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::ui::Alignment;
using engine::ui::Text;

// Drawn pixels of one colour family inside a screen rectangle (y up).
struct Ink {
    int count = 0;
    // Start values beyond any column, so the first matching pixel replaces both; they mean nothing
    // while count is 0.
    int minX = 1 << 30, maxX = -1;
};

// Scans the rectangle without its right and top edges; it must lie inside the 1280x720 screen.
template <typename Pred> Ink InkIn(engine::testing::Harness& h, Rect r, Pred isInk) {
    const auto frame = h.GrabFrame();
    Ink ink;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            // The frame holds four bytes per pixel with its top row first, while y counts from the
            // bottom: y = 400 is row 319.
            const size_t i = (static_cast<size_t>(719 - y) * 1280 + x) * 4;
            if (!isInk(frame[i], frame[i + 1], frame[i + 2])) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
        }
    }
    return ink;
}

class TextTest : public ::testing::Test {
protected:
    // Each call adds another label to the scene; earlier ones stay.
    Text& MakeText(const std::string& content, Rect screen) {
        auto& t = s.Element("Label", screen).gameObject().AddComponent<Text>();
        t.SetText(content);
        return t;
    }
    zbtest::UiTestScene s{{.display = true}};
};

TEST_F(TextTest, SpanishLettersAreSingleGlyphsOfUtf8) {
    Text& t = MakeText("n", {0, 0, 600, 100});
    const float plain = t.PreferredSize().x;
    t.SetText("ñ");
    // The tilde must not widen the letter, which it would if the two bytes were taken as two
    // characters.
    EXPECT_NEAR(t.PreferredSize().x, plain, 1.f);
    t.SetText("Ã±");  // what the same bytes would be read as Latin-1
    EXPECT_GT(t.PreferredSize().x, plain * 1.6f);
    t.SetText("¡Año nuevo, canción, pingüino!");
    EXPECT_GT(t.PreferredSize().x, 0.f);
}

TEST_F(TextTest, LongLinesWrapAtTheWidthOnlyWhenWrapIsOn) {
    Text& t = MakeText("El ratón comió queso en el jardín de la casa", {0, 0, 200, 300});
    const float lineHeight = [&] {
        Text& one = MakeText("Año", {0, 0, 200, 300});
        return one.PreferredSize().y;
    }();
    // More than two and a half lines means that it wrapped into at least three.
    EXPECT_GE(t.PreferredSize().y, 2.5f * lineHeight);
    EXPECT_LE(t.PreferredSize().x, 200.f);
    t.SetWrap(false);
    EXPECT_NEAR(t.PreferredSize().y, lineHeight, 1.f);
    EXPECT_GT(t.PreferredSize().x, 200.f);
    // Wrapping is still off here, so the second line can come only from the line break.
    t.SetText("una\ndos");  // a line break always breaks
    EXPECT_NEAR(t.PreferredSize().y, 2.f * lineHeight, 2.f);
}

TEST_F(TextTest, DrawsInItsColourWhereItsAlignmentPutsIt) {
    const Rect box{100, 400, 600, 60};
    Text& t = MakeText("Nivel", box);
    t.SetColor({0.f, 1.f, 0.f, 1.f});
    // The wide limits also accept edge pixels that are partly blended with the background.
    auto green = [](uint8_t r, uint8_t g, uint8_t b) { return g > 128 && r < 60 && b < 60; };
    t.SetAlignment(Alignment::UpperLeft);
    s.h.Frames(1);
    const Ink left = InkIn(s.h, box, green);
    ASSERT_GT(left.count, 50);
    EXPECT_LT(left.minX, 110);
    t.SetAlignment(Alignment::MiddleRight);
    s.h.Frames(1);
    const Ink right = InkIn(s.h, box, green);
    EXPECT_GT(right.maxX, 690);
    // Moving the text should leave about as much ink, within a tenth, so nothing was cut off at
    // the right edge.
    EXPECT_NEAR(right.count, left.count, left.count * 0.1);
    t.SetAlignment(Alignment::MiddleCenter);
    s.h.Frames(1);
    const Ink centre = InkIn(s.h, box, green);
    // The box runs from 100 to 700, so its middle is 400.
    EXPECT_NEAR((centre.minX + centre.maxX) / 2.f, 400.f, 3.f);
}

TEST_F(TextTest, OutlineDrawsTheEffectColourAroundTheText) {
    const Rect box{100, 400, 600, 60};
    Text& t = MakeText("Perfecto", box);
    auto red = [](uint8_t r, uint8_t g, uint8_t b) { return r > 128 && g < 60 && b < 60; };
    s.h.Frames(1);
    EXPECT_EQ(InkIn(s.h, box, red).count, 0);
    auto& outline = t.gameObject().AddComponent<engine::ui::TextOutline>();
    outline.effectColor = Color{1.f, 0.f, 0.f, 1.f};
    outline.effectDistance = {2.f, -2.f};
    s.h.Frames(1);
    const int ringed = InkIn(s.h, box, red).count;
    EXPECT_GT(ringed, 50);
    // Only the text's own alpha becomes 0; effectColor keeps its alpha of 1, so the outline has to
    // take the text's alpha into account.
    t.SetColor({1.f, 1.f, 1.f, 0.f});  // a faded text takes its outline with it
    s.h.Frames(1);
    EXPECT_EQ(InkIn(s.h, box, red).count, 0);
}

TEST_F(TextTest, AMissingFontIsLoggedAndDrawsNothing) {
    Text& t = MakeText("Hola", {100, 400, 600, 60});
    t.SetFont("fonts/NoSuchFont.ttf");
    s.h.Frames(2);
    EXPECT_EQ(t.PreferredSize().x, 0.f);
    // One entry after two frames and a measurement: the failure is not logged again at each use.
    EXPECT_EQ(s.h.LogCount("NoSuchFont.ttf' could not be opened"), 1u);
}

}  // namespace
