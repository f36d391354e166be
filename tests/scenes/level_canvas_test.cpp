// The level scene's interface speaks the game's language.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/level/LevelSceneFixture.h"

namespace {

std::string FirstText(engine::Runtime& rt, const std::string& object) {
    engine::GameObject* found = rt.Find(object);
    if (!found) return "<no " + object + ">";
    const auto* text = found->GetComponentInChildren<engine::ui::Text>(true);
    return text ? text->text() : "<no text>";
}

TEST(LevelCanvas, LabelsShowTheLanguageOfTheGameStateWhenTheyAreFirstShown) {
    struct Case {
        int32_t language;
        const char* loading;
        const char* paused;
    };
    for (const Case& c : {Case{0, "Cargando...", "Pausa"}, Case{1, "Loading...", "Paused"}}) {
        SCOPED_TRACE(c.language);
        zbtest::LevelScene s(zbtest::TestLevel{});
        s.state().languageDetected = c.language;
        s.h().Frames(1);
        EXPECT_EQ(FirstText(s.rt(), "Loading"), c.loading);
        s.gc().MenuPanel();
        s.h().Frames(1);
        EXPECT_EQ(FirstText(s.rt(), "PauseMenu"), c.paused);
    }
}

}  // namespace
