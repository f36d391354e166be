// The level scene's interface speaks the game's language, and its "How to
// play" holds every page of the guide.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GuidePages.h"
#include "support/MultiLangText.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/state/StateFields.h"

namespace {

// A missing object or text comes back as a bracketed marker instead of a null dereference, so the
// caller's EXPECT_EQ fails with a message that says which lookup went wrong.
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
        // A new scene per case, so that no label has been shown yet in the previous case's
        // language. The language is set before the first frame runs; setting it later would test a
        // switch of language instead of the first showing.
        zbtest::LevelScene s(zbtest::TestLevel{});
        zb::StateFields(s.state()).languageDetected = c.language;
        s.h().Frames(1);
        EXPECT_EQ(FirstText(s.rt(), "Loading"), c.loading);
        // The pause menu is opened after the language is set and gets a frame of its own before
        // its label is read.
        s.gc().MenuPanel();
        s.h().Frames(1);
        EXPECT_EQ(FirstText(s.rt(), "PauseMenu"), c.paused);
    }
}

TEST(LevelCanvas, HowToPlayShowsEveryGuidePageInTheGuidesOrder) {
    struct Case {
        zb::GuidePage page;
        const char* art;
    };
    const Case cases[] = {
        {zb::GuidePage::Pull, "guide_pull"},     {zb::GuidePage::Aim, "guide_aim"},
        {zb::GuidePage::Goal, "guide_goal"},     {zb::GuidePage::Stars, "guide_stars"},
        {zb::GuidePage::Ghost, "guide_ghost"},   {zb::GuidePage::Green, "guide_green"},
        {zb::GuidePage::Purple, "guide_purple"},
    };
    // A page added to the guide without a row in the table above stops the test here, instead of
    // going unchecked.
    ASSERT_EQ(std::size(cases), zb::kGuidePageCount);
    zbtest::LevelScene s(zbtest::TestLevel{});
    zb::StateFields(s.state()).languageDetected = 1;
    s.h().Frames(1);
    s.gc().MenuPanel();
    s.gc().helpPanel->SetActive(true);
    s.h().Frames(1);
    const engine::GameObject* help = s.gc().helpPanel->FindChild("Card");
    const engine::GameObject* guidePages = s.gc().guidePanel->GetChild(0);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(guidePages, nullptr);
    for (const Case& c : cases) {
        // The page's enum value picks the entry, not the row's place in the table: value 0 is the
        // entry "Page1" and child 0 of the guide, value 1 is "Page2" and child 1.
        const size_t index = static_cast<size_t>(c.page);
        SCOPED_TRACE(c.art);
        const engine::GameObject* entry = help->FindChild("Page" + std::to_string(index + 1));
        ASSERT_NE(entry, nullptr) << "an entry per guide page";
        EXPECT_TRUE(entry->activeInHierarchy());
        const auto* picture = entry->GetComponentInChildren<engine::ui::Image>(true);
        ASSERT_TRUE(picture && picture->sprite());
        EXPECT_EQ(picture->sprite()->name(), c.art);
        const auto* text = entry->GetComponentInChildren<zb::MultiLangText>(true);
        const auto* guideText = guidePages->GetChild(index)->GetComponentInChildren<zb::MultiLangText>(true);
        ASSERT_TRUE(text && guideText);
        // Two empty texts would pass the comparison below, so emptiness is ruled out first.
        EXPECT_FALSE(text->englishText.empty());
        EXPECT_EQ(text->englishText, guideText->englishText) << "the same words as the guide's page";
        EXPECT_EQ(text->text(), text->englishText) << "shown in the game's language";
    }
}

}  // namespace

namespace {

// The pause menu holds the home screen's music and sound toggles: a press
// flips the setting, and the note or speaker shows which way it stands.
TEST(LevelCanvas, ThePauseMenusMusicAndSoundTogglesFlipTheSettingAndShowIt) {
    zbtest::LevelScene s(zbtest::TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    s.h().PressKey(SDLK_ESCAPE);
    ASSERT_TRUE(s.gc().menuPanel->activeSelf());
    struct Row {
        const char* toggle;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        bool (*setting)(const zb::EstadoJuego&);
        const char* onArt;
        const char* offArt;
    };
    const auto music = [](const zb::EstadoJuego& state) { return state.muteMusic; };
    const auto sound = [](const zb::EstadoJuego& state) { return state.muteSfx; };
    // Both rows run in the same scene: the sound toggle is tried with the music setting already
    // flipped.
    for (const Row& row : {Row{"MusicToggle", music, "icon_music_on", "icon_music_off"},
                           Row{"SoundToggle", sound, "icon_sound_on", "icon_sound_off"}}) {
        SCOPED_TRACE(row.toggle);
        engine::GameObject* toggle = s.gc().menuPanel->FindChild("Card")->FindChild(row.toggle);
        ASSERT_NE(toggle, nullptr);
        const auto* icon = toggle->FindChild("Icon")->GetComponent<engine::ui::Image>();
        // The starting value is read, not assumed. The settings are mutes, so true goes with the
        // "off" picture: from muteMusic false, the icon goes from icon_music_on to icon_music_off.
        const bool before = row.setting(s.state());
        EXPECT_EQ(icon->sprite()->name(), before ? row.offArt : row.onArt);
        // The press goes through the pointer at the toggle's centre on screen, so the toggle must
        // really be reachable there. No further frames are run before the checks: setting and icon
        // must both have changed when Tap returns.
        s.h().Tap(engine::ui::RectTransform::Of(*toggle)->placement().screenBounds.Center());
        EXPECT_EQ(row.setting(s.state()), !before);
        EXPECT_EQ(icon->sprite()->name(), before ? row.onArt : row.offArt);
    }
}

}  // namespace
