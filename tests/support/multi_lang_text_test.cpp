/*
 * Shows labels that carry a Spanish and an English text and checks which one appears for the
 * language in the game state. MultiLangText holds both strings; MultiLangTextController picks one
 * on the label's first active frame, and UpdateMLTexts replaces the pair and, after that frame,
 * picks again at once. The fixture creates the state before any label, and tests set
 * languageDetected before the frame or call that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/testing/Harness.h"
#include "state/EstadoJuego.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "tests/state/StateFields.h"

namespace {

using engine::testing::Harness;
using zb::MultiLangText;
using zb::MultiLangTextController;

class MultiLangTextTest : public ::testing::Test {
protected:
    // A label built as a scene builds it: inactive until shown.
    MultiLangTextController& MakeLabel(const std::string& name, const std::string& spanish,
                                       const std::string& english) {
        engine::GameObject& object = h.Create(name);
        // Kept inactive while it is put together, so the controller does not start before both
        // texts are in place.
        object.SetActive(false);
        auto& text = object.AddComponent<MultiLangText>();
        text.SetText(spanish);
        text.englishText = english;
        auto& controller = object.AddComponent<MultiLangTextController>();
        object.SetActive(true);
        return controller;
    }

    // Declared before the state, which is created inside it; members are initialised in the order
    // they are declared.
    Harness h;
    zb::EstadoJuego& state = h.Create("EstadoJuego").AddComponent<zb::EstadoJuego>();
};

TEST_F(MultiLangTextTest, FirstFrameShowsEnglishOnlyForLanguageOne) {
    struct Case {
        int32_t language;
        std::string english;
        std::string shown;
    };
    // Language 2 falls back to Spanish, but an empty English text does not: with language 1 the
    // label goes blank.
    for (const Case& c :
         {Case{0, "Play", "Jugar"}, Case{1, "Play", "Play"}, Case{2, "Play", "Jugar"}, Case{1, "", ""}}) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", English '" << c.english << "'");
        zb::StateFields(state).languageDetected = c.language;
        // Labels of earlier rounds stay in the scene, but they have had their first frame and no
        // longer follow the language.
        auto& label = MakeLabel("PlayLabel", "Jugar", c.english);
        EXPECT_EQ(label.text()->text(), "Jugar");  // nothing changes before the first frame
        h.Frames(1);
        EXPECT_EQ(label.text()->text(), c.shown);
    }
}

TEST_F(MultiLangTextTest, LanguageIsAppliedOncePerLabelOnItsFirstFrame) {
    zb::StateFields(state).languageDetected = 1;
    auto& shown = MakeLabel("Settings", "Ajustes", "Settings");
    h.Frames(1);
    // The first label has already chosen and must keep its English text; only the one made next
    // sees language 0.
    zb::StateFields(state).languageDetected = 0;
    auto& later = MakeLabel("Quit", "Salir", "Quit");
    h.Frames(1);
    EXPECT_EQ(shown.text()->text(), "Settings");
    EXPECT_EQ(later.text()->text(), "Salir");

    // No frame is run after either update, so the new text has to appear within the call, by the
    // language set at that moment.
    later.UpdateMLTexts("Nivel 3", "Level 3");
    EXPECT_EQ(later.text()->text(), "Nivel 3");
    zb::StateFields(state).languageDetected = 1;
    later.UpdateMLTexts("Nivel 4", "Level 4");
    EXPECT_EQ(later.text()->text(), "Level 4");
}

TEST_F(MultiLangTextTest, APairGivenBeforeTheFirstFrameIsTheOneShownThen) {
    // A panel fills its label while still hidden; the label's first frame
    // comes when the panel shows.
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        zb::StateFields(state).languageDetected = language;
        engine::GameObject& panel = h.Create("FailedPanel");
        panel.SetActive(false);
        // As a child of the inactive panel the label gets no frame, although it was never switched
        // off itself.
        engine::GameObject& object = h.Create("Subtitle", &panel);
        auto& text = object.AddComponent<MultiLangText>();
        text.SetText("¡Casi!");
        text.englishText = "So close!";
        auto& label = object.AddComponent<MultiLangTextController>();
        label.UpdateMLTexts("¡Buen intento!", "Good try!");
        panel.SetActive(true);
        h.Frames(1);
        EXPECT_EQ(text.text(), language == 1 ? "Good try!" : "¡Buen intento!");
        // Both stored texts are replaced whichever language is shown, so the old pair cannot come
        // back on the first frame.
        EXPECT_EQ(label.spanishText(), "¡Buen intento!");
        EXPECT_EQ(text.englishText, "Good try!");
    }
}

TEST_F(MultiLangTextTest, ValidateTextsNamesTheObjectOfABlankLabel) {
    const std::string expected =
        "El componente MLText <b>ShareLabel</b> Tiene algún texto vacío. \n Be multilingual my friend.";
    struct Case {
        std::string spanish, english;
        bool reported;
    };
    // The first Spanish text is a space, a tab and a no-break space, which counts as empty. The
    // last English text only begins with a wide space, so it does not.
    for (const Case& c : {Case{" \t\xC2\xA0", "Share", true}, Case{"Compartir", "", true},
                          Case{"Compartir", "Share", false}, Case{"¡Sí!", "\xE2\x80\x83Yes", false}}) {
        SCOPED_TRACE("'" + c.spanish + "' / '" + c.english + "'");
        // Every round uses the same object name and so expects the same line; one left from an
        // earlier round would be taken for this one's.
        h.rt().log().ClearLines();
        MakeLabel("ShareLabel", c.spanish, c.english).ValidateTexts();
        const auto lines = h.LogLines();
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
            return l.level == engine::LogLevel::Error && l.text == expected;
        });
        EXPECT_EQ(found, c.reported);
    }
}

}  // namespace
