/*
 * Drives a text input field the way a player would: taps, text events and key presses go through
 * the headless harness, and a frame is run before the results are checked. The fixture puts the
 * field on a canvas with a child text that displays it, and logs what its two callbacks report.
 * Tests compare the field's own text, the displayed text, which may carry a caret, and those logs.
 * A tap on the field has to come before typing, since text is dropped without focus.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::ui::InputField;

class InputFieldTest : public ::testing::Test {
protected:
    // The field covers x 100 to 500 and y 100 to 160, so the tests' tap at (300, 130) lands in its
    // centre.
    InputFieldTest() {
        auto& rt = s.Element("Email", {100, 100, 400, 60});
        rt.gameObject().AddComponent<engine::ui::Image>();
        field = &rt.gameObject().AddComponent<InputField>();
        auto& text = s.Element("Text", {0, 0, 400, 60}, &rt.gameObject());
        shown = &text.gameObject().AddComponent<engine::ui::Text>();
        field->SetTextComponent(shown);
        field->onValueChanged.AddListener([this](const std::string& v) { values.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ended.push_back(v); });
        s.h.Frames(1);
    }

    // Sends the whole string as one event, so one call gives at most one logged change. The length
    // is in bytes without a terminator, and must fit the event's text buffer.
    void Type(const char* utf8) {
        engine::InputEvent e{engine::InputEventType::Text};
        e.textLength = static_cast<uint8_t>(std::strlen(utf8));
        std::memcpy(e.text, utf8, e.textLength);
        s.h.rt().input().Queue(e);
        s.h.Frames(1);
    }

    std::vector<std::string> values, ended;  // outlive the scene, whose teardown ends the edit
    zbtest::UiTestScene s;
    InputField* field = nullptr;
    engine::ui::Text* shown = nullptr;
};

TEST_F(InputFieldTest, TypingNeedsFocusWhichAClickGives) {
    Type("x");
    EXPECT_EQ(field->text(), "");
    s.h.Tap({300, 130});
    ASSERT_TRUE(field->focused());
    Type("ana");
    Type("@correo.es");
    EXPECT_EQ(field->text(), "ana@correo.es");
    EXPECT_EQ(values, (std::vector<std::string>{"ana", "ana@correo.es"}));
    EXPECT_EQ(shown->text().rfind("ana@correo.es", 0), 0u);  // shown, with a caret while editing
}

// The caret blinks without moving the text, and a one-line text wider than
// its box is shown by its end, where the typing goes on.
TEST_F(InputFieldTest, TheCaretBlinksInPlaceAndALongTextShowsItsEnd) {
    shown->SetWrap(false);
    shown->SetAlignment(engine::ui::Alignment::MiddleLeft);
    field->SetTextComponent(shown);
    s.h.Tap({300, 130});
    Type("ana@correo.es");
    std::set<std::string> looks;
    // The set drops repeats, so the blink's exact timing doesn't matter as long as both phases
    // occur within 60 frames.
    for (int frame = 0; frame < 60; ++frame) {
        s.h.Frames(1);
        looks.insert(shown->text());
    }
    EXPECT_EQ(looks, (std::set<std::string>{"ana@correo.es|", "ana@correo.es "}))
        << "the caret's place is kept while it is off";
    EXPECT_EQ(shown->alignment(), engine::ui::Alignment::MiddleLeft);
    for (const char* piece : {"-and-a-much-longer-address", "-than-the-field-holds", "@example.org"}) Type(piece);
    EXPECT_EQ(shown->alignment(), engine::ui::Alignment::MiddleRight);
    for (int i = 0; i < 60; ++i) s.h.PressKey(SDLK_BACKSPACE);
    s.h.Frames(1);
    EXPECT_EQ(shown->alignment(), engine::ui::Alignment::MiddleLeft) << "short again, from the left";
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndTheLimitCountsCharacters) {
    field->characterLimit = 4;
    s.h.Tap({300, 130});
    Type("ñandú");  // five characters, seven bytes
    // Text over the limit is cut to what fits, not refused whole.
    EXPECT_EQ(field->text(), "ñand");
    s.h.PressKey(SDLK_BACKSPACE);
    s.h.Frames(1);
    EXPECT_EQ(field->text(), "ñan");
    for (int i = 0; i < 3; ++i) {
        s.h.PressKey(SDLK_BACKSPACE);
        s.h.Frames(1);
    }
    EXPECT_EQ(field->text(), "");
    s.h.PressKey(SDLK_BACKSPACE);  // nothing left: no change reported
    s.h.Frames(1);
    EXPECT_EQ(values.back(), "");
}

TEST_F(InputFieldTest, PressElsewhereOrReturnEndsTheEdit) {
    s.h.Tap({300, 130});
    Type("a");
    s.h.Tap({900, 500});
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
    Type("b");
    EXPECT_EQ(field->text(), "a");
    // An exact match: no caret remains once the edit has ended.
    EXPECT_EQ(shown->text(), "a");

    s.h.Tap({300, 130});
    s.h.PressKey(SDLK_RETURN);
    s.h.Frames(1);
    EXPECT_FALSE(field->focused());
    // Return reports an end even though this second edit changed nothing.
    EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
