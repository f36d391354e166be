// The level scene's start: the level-start video's pacing, the loading
// overlay, the first-levels guide, the pause menu on the back key, the
// scene's fixed parts, and levels that cannot be played.

#include <gtest/gtest.h>

#include <fstream>

#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string>

#include "bombs/GroundScript.h"
#include "bombs/LevelContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GuidePages.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"
#include "state/GuidesSeen.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/level/NotificationWatcher.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

int ClicksSounding() {
    int count = 0;
    for (const auto& voice : zb::SoundManager::soundManager()->sourceSfx->Voices())
        count += voice.clipName == "menu_button";
    return count;
}

TestLevel Level(int world, int level) {
    TestLevel l;
    l.world = world;
    l.level = level;
    return l;
}

// Watches "RewardRequest" from before the level scene's first frame.
NotificationWatcher& WatchRewards(LevelScene& s) {
    auto& watcher = s.h().Create("Watcher").AddComponent<NotificationWatcher>();
    watcher.Watch("RewardRequest");
    return watcher;
}

TEST(LevelStart, TheSecondLevelOfARunAsksForTheLevelStartVideo) {
    LevelScene s({Level(1, 5), Level(1, 6)});
    NotificationWatcher* watcher = &WatchRewards(s);
    s.h().Frames(1);
    EXPECT_EQ(s.state().shadowAmount, 1);
    EXPECT_EQ(watcher->Count("RewardRequest"), 0) << "the first level of a run shows no video";

    zb::StateFields(s.state()).nextWorld = 1;
    zb::StateFields(s.state()).nextLevel = 6;
    s.gc().NextLevel();  // between frames the scene is rebuilt at once
    watcher = &WatchRewards(s);
    s.h().Frames(1);
    EXPECT_EQ(s.state().shadowAmount, 0);
    EXPECT_EQ(watcher->texts["RewardRequest"], std::vector<std::string>{"InitialShow"});

    // The video was watched: the controller hears it and paces the next one.
    zb::NotificationCenter::DefaultCenter().PostNotification(*watcher, "InitialShow");
    EXPECT_EQ(s.state().shadowAmount, 3);
    EXPECT_EQ(s.analytics->Count("Initial Mostrado"), 1);
}

TEST(LevelStart, GuidedLevelsNeverAskForTheVideo) {
    for (const int level : {4, 5}) {
        SCOPED_TRACE("level 1-" + std::to_string(level));
        LevelScene s(Level(1, level));
        zb::StateFields(s.state()).shadowAmount = -3;
        NotificationWatcher& watcher = WatchRewards(s);
        s.h().Frames(1);
        EXPECT_EQ(s.state().shadowAmount, -4);
        EXPECT_EQ(watcher.Count("RewardRequest"), level == 4 ? 0 : 1);
    }
}

TEST(LevelStart, TheLoadingOverlayFadesInRealTimeAndThenTheQueueMoves) {
    LevelScene s(Level(1, 5));
    s.h().Frames(1);
    zb::GameController& gc = s.gc();
    engine::GameObject& overlay = *gc.panelFadeLoad->gameObject().parent();
    EXPECT_FALSE(gc.menuPanel->activeSelf() || gc.menuExtraBomb->activeSelf() || gc.levelSuccessPanel->activeSelf() ||
                 gc.levelFailedPanel->activeSelf());
    s.rt().time().timeScale = 0.f;  // the overlay keeps to real time
    s.h().Seconds(1.45f);
    EXPECT_TRUE(overlay.GetChild(2)->activeSelf());
    EXPECT_FLOAT_EQ(gc.panelFadeLoad->color().a, 1.f);
    s.h().Seconds(0.55f);
    EXPECT_FALSE(overlay.GetChild(2)->activeSelf());
    EXPECT_LT(gc.panelFadeLoad->color().a, 0.6f);
    EXPECT_GT(gc.panelFadeLoad->color().a, 0.4f);
    EXPECT_NEAR(gc.rotuloFadeLoad->color().a, gc.panelFadeLoad->color().a, 0.02f);
    s.h().Seconds(0.55f);
    EXPECT_FALSE(overlay.activeSelf());
    // The queue has started but waits for the game to run.
    EXPECT_TRUE(gc.levelBombs[0]->activeSelf());
    EXPECT_FALSE(gc.levelBombs[1]->activeSelf());
    s.rt().time().timeScale = 1.f;
    EXPECT_TRUE(s.WaitForHook(1.f));
}

TEST(LevelStart, TheGuideShowsItsPageFreezesTheGameAndClosesBackToPlay) {
    LevelScene s(Level(1, 3));
    zb::GameController& gc = s.gc();
    s.h().Seconds(0.25f);
    EXPECT_FALSE(gc.guidePanel->activeSelf());
    s.h().Seconds(0.1f);
    ASSERT_TRUE(gc.guidePanel->activeSelf());
    engine::GameObject& pages = *gc.guidePanel->GetChild(0);
    for (size_t page = 0; page < 4; ++page) EXPECT_EQ(pages.GetChild(page)->activeSelf(), page == 2) << "page " << page;
    EXPECT_EQ(s.rt().time().timeScale, 0.f);

    s.h().PressKey(SDLK_ESCAPE);
    s.h().Frames(1);
    EXPECT_FALSE(gc.menuPanel->activeSelf()) << "the back key is ignored over the guide";

    // The overlay goes in real time, but no bomb travels while the guide
    // shows: the first one already stands on the hook, the others wait.
    s.h().Seconds(3.f);
    EXPECT_FALSE(gc.panelFadeLoad->gameObject().parent()->activeSelf());
    EXPECT_TRUE(gc.levelBombs[0]->activeSelf());
    EXPECT_FALSE(gc.levelBombs[1]->activeSelf());

    engine::GameObject& ok = *gc.guidePanel->FindChild("Ok");
    s.h().Tap(engine::ui::RectTransform::Of(ok)->placement().screenBounds.Center());
    EXPECT_FALSE(gc.guidePanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
    s.h().Seconds(0.2f);
    EXPECT_TRUE(gc.levelBombs[1]->activeSelf());
    EXPECT_TRUE(gc.isBombOnTheHook);
}

TEST(LevelStart, EachGuidedLevelShowsItsOwnPageAndOtherLevelsNone) {
    struct Case {
        int world;
        int level;
        std::optional<zb::GuidePage> page;
    };
    const Case cases[] = {
        {1, 1, zb::GuidePage::Pull},   {1, 4, zb::GuidePage::Stars}, {1, 5, std::nullopt},
        {2, 1, zb::GuidePage::Ghost},  {2, 2, std::nullopt},         {2, 3, zb::GuidePage::Green},
        {2, 5, zb::GuidePage::Purple}, {2, 6, std::nullopt},         {3, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.level));
        LevelScene s(Level(c.world, c.level));
        s.h().Seconds(1.f);
        EXPECT_EQ(s.gc().guidePanel->activeSelf(), c.page.has_value());
        EXPECT_EQ(s.rt().time().timeScale, c.page ? 0.f : 1.f);
        const engine::GameObject& pages = *s.gc().guidePanel->GetChild(0);
        for (size_t page = 0; page < pages.childCount(); ++page)
            EXPECT_EQ(pages.GetChild(page)->activeSelf(), c.page && page == static_cast<size_t>(*c.page))
                << "page " << page;
    }
}

// A level shows its guide page the first time only: a replay, in this run
// or the next, goes straight to play. A damaged record is logged and the
// page shows again.
TEST(LevelStart, TheGuidePageShowsOncePerLevel) {
    LevelScene s(Level(1, 3));
    zb::GameController* gc = &s.gc();
    s.h().Seconds(0.5f);
    ASSERT_TRUE(gc->guidePanel->activeSelf()) << "the first time";
    s.gc().RestartLevel();
    s.h().Seconds(0.5f);
    gc = &s.gc();
    EXPECT_FALSE(gc->guidePanel->activeSelf()) << "not on a replay";
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
    EXPECT_TRUE(zb::GuidesSeen::Load(s.h().dataFolder()).Contains(1, 3)) << "kept for the next run";

    std::ofstream(s.h().dataFolder() / zb::GuidesSeen::kFileName) << "{ not json";
    s.gc().RestartLevel();
    s.h().Seconds(0.5f);
    EXPECT_TRUE(s.gc().guidePanel->activeSelf()) << "a damaged record counts nothing as seen";
    EXPECT_TRUE(s.h().LogContains("guides-seen record"));
}

TEST(LevelStart, TheBackKeyTogglesThePauseMenuUnlessAnotherPanelShows) {
    LevelScene s(Level(1, 5));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    s.h().Seconds(1.f);

    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    EXPECT_EQ(ClicksSounding(), 1);
    s.h().Seconds(0.2f);
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 1.f);
    EXPECT_EQ(ClicksSounding(), 1) << "the first click is over; the second one sounds";

    // Help over the paused game: closing the guide's way keeps the pause.
    gc.MenuPanel();
    gc.helpPanel->SetActive(true);
    gc.ResetTimeScale();
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    gc.helpPanel->SetActive(false);
    gc.MenuPanel();
    s.h().Seconds(0.2f);

    // The extra-bomb offer: no menu, no click.
    gc.menuExtraBomb->SetActive(true);
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
    EXPECT_EQ(ClicksSounding(), 0);
    gc.menuExtraBomb->SetActive(false);

    // An end panel: ignored.
    gc.levelFailedPanel->SetActive(true);
    s.h().PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
}

TEST(LevelStart, TheSceneHasItsLayersPoolMarkersAndArrowAtTheHook) {
    LevelScene s(Level(1, 5));
    s.h().Frames(1);
    const engine::PhysicsLayers& layers = s.rt().System<engine::PhysicsWorld>().layers();
    for (const char* name : {"MiniGreenBomb", "MiniPurpleBomb", "LevelImage"})
        EXPECT_GE(layers.NameToLayer(name), 0) << name;

    engine::GameObject* pool = s.rt().FindWithTag("ExplosionsContainer");
    ASSERT_NE(pool, nullptr);
    ASSERT_GE(pool->childCount(), 1u);
    for (engine::GameObject* explosion : pool->children()) {
        EXPECT_TRUE(explosion->CompareTag("Explosion"));
        EXPECT_FALSE(explosion->activeSelf());
        ASSERT_NE(explosion->GetComponent<engine::CircleCollider>(), nullptr);
        EXPECT_TRUE(explosion->GetComponent<engine::CircleCollider>()->isTrigger());
    }
    ASSERT_NE(s.rt().FindWithTag("MaxPoint"), nullptr);
    ASSERT_NE(s.gc().hook, nullptr);
    EXPECT_EQ(s.gc().hook->transform().position(), s.gc().arrow->transform().position());
    EXPECT_EQ(s.gc().bombPositions.size(), s.gc().bombScales.size());
    ASSERT_EQ(s.gc().guidePanel->GetChild(0)->childCount(), zb::kGuidePageCount) << "one page per guide page";
}

// The texts of the panel of a level that cannot be played, as shown.
bool ShowsUnplayablePanel(LevelScene& s) {
    const engine::GameObject* panel = s.gc().unplayablePanel.Get();
    if (!panel || !panel->activeInHierarchy()) return false;
    bool titled = false;
    for (const engine::ui::Text* text : panel->GetComponentsInChildren<engine::ui::Text>())
        titled = titled || text->text() == "This level cannot be played";
    return titled;
}

TEST(LevelStart, ALevelThatCannotBePlayedSaysSoAndLeadsBackToTheLevelSelection) {
    struct Case {
        const char* why;
        TestLevel level;
        const char* logged;
    };
    TestLevel clear = Level(1, 5);
    clear.ground.opaque = [](int, int) { return false; };
    TestLevel unknownBomb = Level(1, 5);
    unknownBomb.bombs = {"Bomb", "SquareBomb"};
    TestLevel tooManyBombs = Level(1, 5);
    tooManyBombs.bombs.assign(zb::LevelContent::kMaxBombs + 1, "Bomb");
    TestLevel tooManyDecorations = Level(1, 5);
    tooManyDecorations.decorations = nlohmann::json::array();
    for (size_t i = 0; i <= zb::LevelContent::kMaxDecorations; ++i)
        tooManyDecorations.decorations.push_back({{"image", "art/deco_flower.png"}, {"position", {0.0, 0.0}}});
    TestLevel oversized = Level(1, 5);
    oversized.bombs.assign(100000, "Bomb");  // the record alone is far past the size limit
    // A bomb nobody knows and the limits are found when the levels are read,
    // and the level left out; a ground with nothing to destroy when the level
    // is opened (its pixels are read then). Either way the scene places no
    // level and says so.
    for (const Case& c : {
             Case{"a ground with nothing to destroy", clear, "level template Test-1-5 cannot be played"},
             Case{"a bomb nobody knows", unknownBomb, "level 1-5 cannot be played: unknown bomb \"SquareBomb\""},
             Case{"too many bombs", tooManyBombs,
                  "level template 'Test-1-5' skipped: \"levelBombs\" holds 65 bombs, more than the 64 a level may have"},
             Case{"too many decorations", tooManyDecorations, "more than the 256 a level may have"},
             Case{"an oversized record", oversized, "more than the 262144 a level record may have"},
         }) {
        SCOPED_TRACE(c.why);
        LevelScene s(c.level);
        s.h().Seconds(3.f);
        EXPECT_TRUE(s.h().LogContains(c.logged));
        EXPECT_TRUE(s.gc().levelBombs.empty());
        EXPECT_EQ(s.rt().FindObjectOfType<zb::GroundScript>(), nullptr);
        ASSERT_TRUE(s.gc().unplayableReason());
        EXPECT_TRUE(ShowsUnplayablePanel(s));
        EXPECT_FALSE(s.gc().panelFadeLoad->gameObject().activeInHierarchy()) << "no more \"Loading...\"";
        EXPECT_FALSE(s.gc().guidePanel->activeSelf());
        // The back key leads to the level selection, not to a pause menu.
        s.h().PressKey(SDLK_ESCAPE);
        s.h().Frames(2);
        EXPECT_EQ(s.rt().scenes().activeSceneName(), "LevelSelection");
    }
    {
        // No ground reported any pixel: a hole report must not divide by zero.
        LevelScene s(clear);
        s.h().Frames(2);
        s.gc().SetTargetSliderValue(0);
        EXPECT_EQ(s.gc().score().targetSliderValue(), 0);
    }
    // A level the game state does not have (the first, guided one: no guide
    // covers the panel); its button leads back too.
    LevelScene missing(Level(1, 5));
    missing.state().ChooseLevelInWorld(1);
    missing.rt().scenes().LoadScene(zb::kSampleSceneName);
    missing.h().Seconds(1.f);
    EXPECT_TRUE(missing.h().LogContains("there is no level 1-1"));
    EXPECT_TRUE(missing.gc().levelBombs.empty());
    EXPECT_TRUE(ShowsUnplayablePanel(missing));
    EXPECT_FALSE(missing.gc().guidePanel->activeSelf());
    engine::ui::Button* levels = missing.gc().unplayablePanel->GetComponentInChildren<engine::ui::Button>();
    ASSERT_NE(levels, nullptr);
    levels->onClick.Invoke();
    missing.h().Frames(2);
    EXPECT_EQ(missing.rt().scenes().activeSceneName(), "LevelSelection");
}

TEST(LevelStart, LosingTheWindowFocusDuringPlayOpensThePauseMenuOnce) {
    LevelScene s(Level(1, 5));
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    s.h().Seconds(0.5f);

    s.rt().SendApplicationFocus(false);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    // Coming back, or losing the focus again, leaves the menu open.
    s.rt().SendApplicationFocus(true);
    s.rt().SendApplicationFocus(false);
    s.h().Frames(2);
    EXPECT_TRUE(gc.menuPanel->activeSelf());
    EXPECT_EQ(s.rt().time().timeScale, 0.f);
    gc.MenuPanel();
    EXPECT_EQ(s.rt().time().timeScale, 1.f);

    // Over an end panel the focus loss changes nothing.
    gc.levelFailedPanel->SetActive(true);
    s.rt().SendApplicationFocus(false);
    EXPECT_FALSE(gc.menuPanel->activeSelf());
}

}  // namespace
}  // namespace zbtest
