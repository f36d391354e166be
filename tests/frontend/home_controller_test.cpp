// The home screen: the toggles' marks from the save, the settings fan, the
// back key and the quit panel, the way to the level selection.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/graphics/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "frontend/HomeController.h"
#include "frontend/QuitConfirmation.h"
#include "services/HouseAdvertisement.h"
#include "services/PageOpeningNotice.h"
#include "engine/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

using zb::HomeController;

// Finds the tick picture through the toggle's child named "Mark". The chain has no null check, so
// a toggle passed here must have that child. The tests compare the returned picture's sprite with
// the controller's check and uncheck sprites.
engine::ui::Image* MarkOf(const engine::ui::Button& toggle) {
    return toggle.gameObject().FindChild("Mark")->GetComponent<engine::ui::Image>();
}
// Works like MarkOf, but for the child named "Icon", whose sprite tells on from off by itself.
engine::ui::Image* IconOf(const engine::ui::Button& toggle) {
    return toggle.gameObject().FindChild("Icon")->GetComponent<engine::ui::Image>();
}

// Three runs follow one another on the same data folder: the first writes the mute flags, the
// second shows and toggles them, the third reads back what the toggle saved. The two cases mute
// opposite things, so swapping the music and sound toggles would fail in both.
TEST(HomeScreen, ToggleMarksFollowTheSavedMuteSettings) {
    struct Case {
        bool muteMusic, muteSfx;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.muteMusic ? "music muted" : "sound muted");
        // One run at a time: the game state is a single instance.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("zb-home-marks-" + std::to_string(::getpid()));
        // Anything an earlier process with the same id left here would be loaded as the save, so
        // the folder is emptied before the first run too.
        std::filesystem::remove_all(folder);
        engine::testing::HarnessOptions options;
        options.dataFolder = folder;
        {
            // The braces end each run before the next one is built, which keeps a single game
            // state alive at a time.
            FrontEnd first(options);
            zb::StateFields(first.state()).muteMusic = c.muteMusic;
            zb::StateFields(first.state()).muteSfx = c.muteSfx;
            // The flags were set in memory only; this save is what carries them to the second run.
            first.state().Guardar();
        }
        {
            FrontEnd second(options);
            second.Load("HomeScene");
            HomeController& home = second.Controller<HomeController>("HomeController");
            // Indices 0 and 2 are read below, so a wrong count must stop the test here.
            ASSERT_EQ(home.settingsButtons.size(), 3u);
            // The mark is the reverse of the flag: a muted toggle shows the uncheck sprite. Index
            // 0 is the music toggle and index 2 the sound toggle.
            EXPECT_EQ(MarkOf(*home.settingsButtons[0])->sprite(), c.muteMusic ? home.uncheckSprite : home.checkSprite);
            EXPECT_EQ(MarkOf(*home.settingsButtons[2])->sprite(), c.muteSfx ? home.uncheckSprite : home.checkSprite);
            // The note and the speaker show the state themselves.
            EXPECT_EQ(IconOf(*home.settingsButtons[0])->sprite(), c.muteMusic ? home.musicOffSprite : home.musicOnSprite);
            EXPECT_EQ(IconOf(*home.settingsButtons[2])->sprite(), c.muteSfx ? home.soundOffSprite : home.soundOnSprite);

            // Toggling flips the setting, its mark and the save.
            home.ClickOnMuteMusic();
            // In the first case the music starts muted, so one click makes muteMusic false and
            // brings back the check mark and the plain note.
            EXPECT_EQ(second.state().muteMusic, !c.muteMusic);
            EXPECT_EQ(MarkOf(*home.settingsButtons[0])->sprite(), c.muteMusic ? home.checkSprite : home.uncheckSprite);
            EXPECT_EQ(IconOf(*home.settingsButtons[0])->sprite(), c.muteMusic ? home.musicOnSprite : home.musicOffSprite);
        }
        {
            // The test makes no save of its own after the click, so the flipped value found here
            // comes from the toggle.
            FrontEnd reread(options);
            EXPECT_EQ(reread.state().muteMusic, !c.muteMusic) << "the toggle was saved";
        }
        std::filesystem::remove_all(folder);
    }
}

TEST(HomeScreen, TheSettingsButtonOpensAndClosesTheFan) {
    FrontEnd f;
    f.Load("HomeScene");
    HomeController& home = f.Controller<HomeController>("HomeController");
    // Asks whether all the toggles match `expected`, not whether some do: with false it holds only
    // if each one is closed. A half-open fan fails both ways.
    const auto allInteractable = [&](bool expected) {
        for (const auto& b : home.settingsButtons) {
            if (b->interactable() != expected) return false;
        }
        return true;
    };
    ASSERT_TRUE(allInteractable(false)) << "the fan starts closed";
    engine::GameObject& gear = f.Object("Canvas/Buttons/SettingsButton");
    f.Tap(gear);
    EXPECT_TRUE(allInteractable(true));
    EXPECT_EQ(home.settingsCtrl->currentState(), "SettingsOn");
    // The flags and the animator state are checked right after the tap; the fan then gets half a
    // second before one of its toggles is tapped.
    f.h.Seconds(0.5f);
    // An open toggle is tapped like any button.
    f.Tap(home.settingsButtons[2]->gameObject());
    // A fresh game is not muted, so a single tap on the sound toggle must give true.
    EXPECT_TRUE(f.state().muteSfx);
    f.Tap(gear);
    EXPECT_TRUE(allInteractable(false));
    EXPECT_EQ(home.settingsCtrl->currentState(), "SettingsOff");
}

TEST(HomeScreen, TheBackKeyTwiceReturnsToTheMenuWithEveryBubbleWhole) {
    FrontEnd f;
    f.Load("HomeScene");
    HomeController& home = f.Controller<HomeController>("HomeController");
    engine::GameObject& games = f.Object("Canvas/Buttons/GamesButton");
    f.Tap(games);
    f.h.Seconds(0.5f);
    auto* bubble = games.GetComponent<engine::ui::Image>();
    // Without a burst bubble at this point, the later comparisons with the whole sprite would pass
    // without proving anything.
    ASSERT_NE(bubble->sprite(), home.bubbleSprite) << "the tapped bubble has burst";

    f.Back();
    EXPECT_FALSE(home.buttons->activeSelf());
    EXPECT_TRUE(home.exitPanel->activeSelf()) << "the back key acts at once";
    // The bubble is whole again as soon as the menu is hidden, not only when it returns.
    EXPECT_EQ(bubble->sprite(), home.bubbleSprite);

    f.Back();
    EXPECT_TRUE(home.buttons->activeSelf());
    EXPECT_FALSE(home.exitPanel->activeSelf());
    for (const auto& b : home.buttonsWithBubble)
        EXPECT_EQ(b->GetComponent<engine::ui::Image>()->sprite(), home.bubbleSprite);
    // One event and one address in total: neither back key may count or open the games page again.
    EXPECT_EQ(f.analytics->Count("Abre Ficha QVX"), 1u);
    ASSERT_EQ(f.rt().app().openedUrls().size(), 1u);
    EXPECT_TRUE(f.rt().app().openedUrls()[0].starts_with("https://")) << "the address comes from the settings";
}

// A page that no browser opened (here: no window, so nothing is opened)
// gives a short sign in the game's language, from the games and web buttons.
TEST(HomeScreen, APageNoBrowserOpenedIsSignalled) {
    // Each language gets its own run, because it is given as a start option.
    for (const char* language : {"es", "en"}) {
        SCOPED_TRACE(language);
        engine::testing::HarnessOptions options;
        options.language = language;
        FrontEnd f(options);
        f.Load("HomeScene");
        HomeController& home = f.Controller<HomeController>("HomeController");
        engine::GameObject& notice = f.Object("Canvas/NoBrowserNotice");
        EXPECT_FALSE(notice.activeSelf());
        home.ClickOnWebButton();
        f.h.Frames(2);
        ASSERT_TRUE(notice.activeSelf());
        auto* text = notice.GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(text, nullptr);
        // The language is wrapped in a string so that its text is compared, not the pointer.
        EXPECT_EQ(text->text(), std::string(language) == "en" ? "No browser could open the page"
                                                               : "No se pudo abrir el navegador");
        // The extra tenth of a second takes the clock just past the sign's own duration.
        f.h.Seconds(zb::PageOpeningNotice::kNoticeSeconds + 0.1f);
        EXPECT_FALSE(notice.activeSelf()) << "the sign goes by itself";
        // The second click covers the other button and also shows that a sign that has timed out
        // can appear again.
        home.ClickOnGamesButton();
        f.h.Frames(2);
        EXPECT_TRUE(notice.activeSelf());
    }
}

// The form's button opens it with the keyboard on the address field.
TEST(HomeScreen, TheNewsletterButtonOpensTheFormReadyForTyping) {
    FrontEnd f;
    f.Load("HomeScene");
    f.Tap(f.Object("Canvas/NewsletterButton"));
    f.h.Frames(1);
    ASSERT_TRUE(f.Object("Canvas/NewsletterPanel").activeSelf());
    auto* field = f.Object("Canvas/NewsletterPanel").GetComponentInChildren<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);
    // Focus is checked without tapping the field, so opening the form must have set it.
    EXPECT_TRUE(field->focused());
}

// The back key closes the topmost thing first: the advertisement over the
// form, then the form, and only then does the menu hear it.
TEST(HomeScreen, TheBackKeyClosesTheTopmostPanelFirst) {
    FrontEnd f;
    f.Load("HomeScene");
    HomeController& home = f.Controller<HomeController>("HomeController");
    engine::GameObject& form = f.Object("Canvas/NewsletterPanel");
    f.Tap(f.Object("Canvas/NewsletterButton"));
    f.h.Frames(1);
    ASSERT_TRUE(form.activeSelf());
    // Created after the form was opened, so it is the newest thing on screen and must take the
    // first back key.
    engine::GameObject& ad = f.rt().CreateObject("HouseAdvertisement");
    ad.AddComponent<zb::HouseAdvertisement>();
    f.h.Frames(1);

    f.Back();
    f.h.Frames(2);
    EXPECT_EQ(f.rt().Find("HouseAdvertisement"), nullptr) << "the advertisement closed first";
    EXPECT_TRUE(form.activeSelf());
    EXPECT_FALSE(home.exitPanel->activeSelf());

    // Each back key may close one thing only, so both the form and the quit panel are checked
    // after every press.
    f.Back();
    EXPECT_FALSE(form.activeSelf()) << "then the form";
    EXPECT_FALSE(home.exitPanel->activeSelf()) << "and nothing opened under it";
    EXPECT_TRUE(home.buttons->activeSelf());

    f.Back();
    EXPECT_TRUE(home.exitPanel->activeSelf()) << "now the menu asks whether to quit";
}

TEST(HomeScreen, TheBackButtonTogglesThePanelAfterItsDelayAndQuitWaitsForTheClick) {
    FrontEnd f;
    f.Load("HomeScene");
    HomeController& home = f.Controller<HomeController>("HomeController");
    f.Tap(f.Object("Canvas/Buttons/BackButton"));
    // The two waits bracket the delay: nothing after half a second, the panel after 0.2 more. The
    // back key, in contrast, acts with no wait.
    f.h.Seconds(0.5f);
    EXPECT_FALSE(home.exitPanel->activeSelf());
    f.h.Seconds(0.2f);
    ASSERT_TRUE(home.exitPanel->activeSelf());
    EXPECT_FALSE(home.buttons->activeSelf());

    f.Tap(f.Object("Canvas/ExitPanel/Card/Quit"));
    // The quit request must still be missing after 30 frames and be there by 42.
    f.h.Frames(30);
    EXPECT_FALSE(f.rt().app().quitRequested());
    f.h.Frames(12);
    EXPECT_TRUE(f.rt().app().quitRequested());
}

TEST(HomeScreen, PlayLeadsToTheLevelSelectionAfterTheClick) {
    FrontEnd f;
    f.Load("HomeScene");
    f.Tap(f.Object("Canvas/Buttons/PlayButton"));
    // The scene must still be the home after 0.5 seconds and have changed by 0.65, which leaves
    // time for the click to play.
    f.h.Seconds(0.5f);
    EXPECT_EQ(f.scene(), "HomeScene");
    f.h.Seconds(0.15f);
    EXPECT_EQ(f.scene(), "LevelSelection");
}

TEST(HomeScreen, ClosingTheWindowConfirmsQuitting) {
    FrontEnd f;
    f.Load("HomeScene");
    zb::TreatWindowCloseAsQuit(f.rt());
    // Starts as true so that the check below also fails if the listener is never called.
    bool quitWhenConfirmed = true;
    f.rt().app().AddCloseListener([&] { quitWhenConfirmed = f.rt().app().quitRequested(); });
    // The results are read with no frame in between, so the listeners and the quit request must
    // all happen inside this call.
    f.rt().app().RequestClose();
    EXPECT_TRUE(f.h.LogContains("quitting"));
    EXPECT_FALSE(quitWhenConfirmed) << "the confirmation runs before the app quits";
    EXPECT_TRUE(f.rt().app().quitRequested());
}

}  // namespace
}  // namespace zbtest
