// The level selection: world cards with their stars and requirements, the
// slide between the panels, the level cards with their stars and locks, and
// spending a key.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "frontend/LevelSelectionController.h"
#include "scenes/WorldBackdrops.h"
#include "state/save/SaveFile.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

using zb::Level;
using zb::LevelSelectionController;

// Makes templates that carry nothing but a name, numbered from 1: Levels(1, 20) gives Level-1-1 to
// Level-1-20. Tests put them in resourceLevels to fix how many levels a world has, whatever the
// game ships.
std::vector<engine::Template> Levels(int world, int count) {
    std::vector<engine::Template> out;
    for (int i = 1; i <= count; ++i) {
        engine::Template t;
        t.name = "Level-" + std::to_string(world) + "-" + std::to_string(i);
        out.push_back(t);
    }
    return out;
}

// Lists the active children in their order, so index i is the card of world or level i + 1. The
// pointers belong to the cards built at that moment; take the list again after SetUpWorlds,
// SelectWorld or an unlock.
std::vector<engine::GameObject*> Cards(const engine::Ref<engine::GameObject>& container) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* c : container->children()) {
        if (c->activeSelf()) out.push_back(c);
    }
    return out;
}

// Finds the star block by its position, the card's second child, so a change in the order of the
// card's parts breaks this helper. A hidden block is reported as "closed".
std::string StarText(engine::GameObject& card) {
    engine::GameObject* stars = card.children()[1];
    if (!stars->activeSelf()) return "closed";
    return stars->GetComponentInChildren<engine::ui::Text>(true)->text();
}

class LevelSelection : public ::testing::Test {
protected:
    // Loads the scene anew on each call. The reference belongs to that scene, so one from an
    // earlier call must not be used afterwards. Saved progress has to be set before the call if
    // the scene should open with it.
    LevelSelectionController& Open() {
        f.Load("LevelSelection");
        return f.Controller<LevelSelectionController>("LevelSelectionController");
    }
    void AddStars(int world, int levels, int starsEach) {
        for (int i = 1; i <= levels; ++i) zb::StateFields(f.state()).levels.Add(Level{world, i, starsEach, 90000});
    }
    FrontEnd f;
};

// What the hint over a locked card says.
std::string HintText(const LevelSelectionController& ls) {
    // A missing text gives an empty string, so the caller's check fails with a message and the
    // test does not crash.
    const auto* text = ls.notEnoughKeysPanel->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    return text ? text->text() : "";
}

// World 1 holds 9 x 3 + 1 = 28 stars out of 20 x 3 = 60, and world 2 adds 3, which makes 31. A
// need of 30 therefore opens world 2 only if its own 3 stars count. World 3 with a need of 31
// opens at exactly that total, even while world 2 is closed at 40.
TEST_F(LevelSelection, EachWorldCardComparesTheRunningStarTotalWithItsRequirement) {
    struct Case {
        const char* name;
        std::vector<int32_t> needs;
        std::vector<std::string> shown;
    };
    // World 1 holds 28 stars, world 2 three, world 3 none.
    const Case cases[] = {
        {"a world's own stars count", {0, 30, 31}, {"28/60", "3/0", "0/0"}},
        {"a closed world before an open one", {0, 40, 31}, {"28/60", "closed", "0/0"}},
        {"the first world always opens at 0", {0, 100, 100}, {"28/60", "closed", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one game state, so the stars of the case before must go first.
        zb::StateFields(f.state()).levels.Clear();
        for (int i = 1; i <= 9; ++i) zb::StateFields(f.state()).levels.Add(Level{1, i, 3, 100000});
        zb::StateFields(f.state()).levels.Add(Level{1, 10, 1, 90000});
        zb::StateFields(f.state()).levels.Add(Level{2, 1, 3, 100000});
        LevelSelectionController& ls = Open();
        // The requirements and the level list must be in place before SetUpWorlds, which builds
        // the cards from them.
        for (size_t i = 0; i < c.needs.size(); ++i) ls.worldsDataUI[i].necessaryStars = c.needs[i];
        // Only world 1 gets levels, which is why world 2 shows "3/0": stars earned, but none to be
        // had.
        ls.resourceLevels = Levels(1, 20);
        ls.SetUpWorlds();
        f.h.Frames(1);
        const auto cards = Cards(ls.worldsContainer);
        ASSERT_EQ(cards.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(StarText(*cards[i]), c.shown[i]) << "world " << i + 1;
            const bool closed = c.shown[i] == "closed";
            // The padlock is one more child on the card, so the count of children tells whether it
            // is there.
            EXPECT_EQ(cards[i]->children().size(), closed ? 4u : 3u) << "a padlock on closed worlds only";
            if (closed) {
                // A tap on it says, over it, what opens it.
                f.Tap(*cards[i]);
                EXPECT_EQ(ls.notEnoughKeysPanel->currentState(), "KeyPanel");
                EXPECT_NE(HintText(ls).find("stars to open this world"), std::string::npos) << HintText(ls);
                EXPECT_NE(HintText(ls).find(std::to_string(c.needs[i])), std::string::npos) << HintText(ls);
                // World 1 is the current world of a fresh game, so it must still be the current
                // one after the tap.
                EXPECT_EQ(f.state().actualWorld, 1) << "the closed world is not entered";
            }
        }
        // The total is the same in all three cases: stars of a closed world are still counted.
        EXPECT_EQ(ls.totalStarsText->text(), "31");
    }
}

// The picture behind the scene (the one sky shown) and the camera's colour,
// against the look of `world`.
void ExpectLookOf(FrontEnd& f, int world) {
    // A failed ASSERT leaves only this helper, not the test that called it; the trace names the
    // world in the message.
    SCOPED_TRACE("world " + std::to_string(world));
    const zb::WorldBackdrop& look = zb::BackdropOfWorld(world);
    const std::optional<zb::SkyRecord> sky = zb::LoadSkyRecord(f.rt().resources(), look);
    ASSERT_TRUE(sky);
    int skies = 0;
    // Each comparison adds 0 or 1. An old sky left active beside the new one would make 2, which
    // looking up a single "Sky" by name could not show.
    for (engine::GameObject* root : f.rt().Roots()) skies += root->name() == "Sky" && root->activeSelf();
    EXPECT_EQ(skies, 1) << "one sky at a time";
    const engine::GameObject* shown = f.rt().Find("Sky");
    const engine::GameObject* backdrop = shown ? shown->FindChild("Backdrop") : nullptr;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetComponent<engine::SpriteRenderer>()->sprite()->name(), sky->backdrop);
    EXPECT_EQ(engine::Camera::Main()->background, look.background);
}

TEST_F(LevelSelection, TheSkyShowsTheLookOfTheChosenWorld) {
    LevelSelectionController& ls = Open();
    ExpectLookOf(f, 1);  // nothing chosen yet in a fresh game
    // With no requirements every world is open, so the test can choose any of them without stars.
    for (auto& world : ls.worldsDataUI) world.necessaryStars = 0;
    ls.SetUpWorlds();
    f.h.Frames(1);
    f.Tap(*Cards(ls.worldsContainer)[1]);
    f.h.Frames(1);
    ExpectLookOf(f, 2);
    // The slide to the levels has to end before the way back is asked for.
    f.h.Seconds(1.2f);
    ls.BackButtonToWorldsPanel();
    f.h.Seconds(0.5f);
    ExpectLookOf(f, 2);     // back on the worlds, the chosen one stays
    ls.SelectWorld({}, 3);  // the third card, further down the list
    f.h.Frames(1);
    ExpectLookOf(f, 3);

    // Back from a level, the scene opens on the look of that level's world.
    f.state().ChooseWorld(3);
    // The scene is loaded again with world 3 already chosen in the state, so its look must come
    // from there and not from a tap.
    Open();
    ExpectLookOf(f, 3);
}

TEST_F(LevelSelection, AWorldWithoutLevelsOpensAnEmptyPanel) {
    LevelSelectionController& ls = Open();
    // Every shipped world has levels: world 2's are left out here.
    std::erase_if(ls.resourceLevels, [](const engine::Template& t) { return t.name.rfind("Level-2-", 0) == 0; });
    ls.worldsDataUI[1].necessaryStars = 0;
    ls.SetUpWorlds();
    f.h.Frames(1);
    // "0/0" also proves that the world is open, since a closed one would read "closed".
    ASSERT_EQ(StarText(*Cards(ls.worldsContainer)[1]), "0/0");
    f.Tap(*Cards(ls.worldsContainer)[1]);
    f.h.Seconds(1.2f);
    EXPECT_EQ(f.state().actualWorld, 2);
    // The slide runs to its end although there is nothing to show.
    EXPECT_EQ(ls.scrollViewContainer->anchoredPosition(), ls.targetPositionLevels);
    EXPECT_TRUE(Cards(ls.levelsContainer).empty());
}

// The tap is followed by a wait and then by the slide. World 2 is tried in both phases, at 0.3 and
// at 0.75 seconds, and must be refused each time.
TEST_F(LevelSelection, ASecondWorldTapDuringTheSlideIsIgnoredAndTheBackKeyThenGoesHome) {
    LevelSelectionController& ls = Open();
    ls.worldsDataUI[1].necessaryStars = 0;
    ls.SetUpWorlds();
    f.h.Frames(1);
    const auto worlds = Cards(ls.worldsContainer);
    f.Tap(*worlds[0]);
    f.h.Seconds(0.3f);
    ls.SelectWorld({}, 2);  // a tap on the second card during the wait
    EXPECT_EQ(f.state().actualWorld, 1);
    f.h.Seconds(0.45f);  // the slide has begun
    const engine::Vec2 during = ls.scrollViewContainer->anchoredPosition();
    // The position differs from both ends, which proves that the checks below really run in the
    // middle of the slide.
    ASSERT_NE(during, ls.targetPositionWorlds);
    ASSERT_NE(during, ls.targetPositionLevels);
    ls.SelectWorld({}, 2);
    EXPECT_EQ(f.state().actualWorld, 1);
    // In mid-slide the back key leaves for the home; once the levels panel has arrived it slides
    // back to the worlds, as the next test shows.
    f.Back();
    EXPECT_EQ(f.scene(), "HomeScene");
}

TEST_F(LevelSelection, TheBackKeyOnTheLevelsPanelSlidesBackToTheWorlds) {
    LevelSelectionController& ls = Open();
    ls.SelectWorld({}, 1);
    f.h.Seconds(1.2f);
    ASSERT_EQ(ls.scrollViewContainer->anchoredPosition(), ls.targetPositionLevels);
    // The level list is not replaced here, so these are the 20 levels the game ships for world 1.
    ASSERT_EQ(Cards(ls.levelsContainer).size(), 20u);
    f.Back();
    f.h.Seconds(0.4f);
    EXPECT_EQ(f.scene(), "LevelSelection");
    EXPECT_EQ(ls.scrollViewContainer->anchoredPosition(), ls.targetPositionWorlds);
    // A lock left on after the slide back would make the panel ignore the next world tap.
    EXPECT_FALSE(ls.buttonLocked);
}

// What one card shows: stars lit, greyed, badge, playable.
struct CardLook {
    int stars = 0;
    bool greyed = false;
    bool badge = false;
    bool playable = false;
    // Compares all four fields, so one EXPECT_EQ checks the whole look of a card.
    bool operator==(const CardLook&) const = default;
};

// Lets the test framework print a card in words when a comparison fails.
std::ostream& operator<<(std::ostream& out, const CardLook& c) {
    return out << "{stars " << c.stars << (c.greyed ? ", greyed" : "") << (c.badge ? ", badge" : "")
               << (c.playable ? ", playable" : "") << "}";
}

// Reads a card by the positions of its children: 0 is the bubble, 3, 5 and 7 are the lit stars,
// and a ninth child is the badge. Greyed means that the bubble is partly transparent. A change in
// the card's layout must be followed here.
CardLook LookOf(engine::GameObject& card) {
    CardLook look;
    for (size_t k : {size_t{3}, size_t{5}, size_t{7}}) look.stars += card.children()[k]->activeSelf() ? 1 : 0;
    look.greyed = card.children()[0]->GetComponent<engine::ui::Graphic>()->color().a < 1.f;
    look.badge = card.children().size() > 8;
    look.playable = card.GetComponent<engine::ui::Button>()->interactable();
    return look;
}

// Levels 1 and 2 are won, so 3 is next and 4 to 16 are greyed. The last four, 17 to 20, need a
// key: they stay tappable so that a key can be spent on them. Level 18 has had its key, so it
// loses the badge but waits its turn like any other level.
TEST_F(LevelSelection, LevelCardsShowWonNextGreyedAndKeyLevels) {
    zb::StateFields(f.state()).levels.Add(Level{1, 1, 3, 100000});
    zb::StateFields(f.state()).levels.Add(Level{1, 2, 1, 90000});
    zb::StateFields(f.state()).keyLevelsUnlocked.Add(Level{1, 18, 0, 0});
    LevelSelectionController& ls = Open();
    ls.resourceLevels = Levels(1, 20);
    // World 2 gets ten levels, to show that the key levels follow the size of the world and not
    // fixed numbers.
    for (const engine::Template& t : Levels(2, 10)) ls.resourceLevels.push_back(t);
    ls.SelectWorld({}, 1);
    f.h.Frames(1);
    auto cards = Cards(ls.levelsContainer);
    ASSERT_EQ(cards.size(), 20u);
    EXPECT_EQ(LookOf(*cards[0]), (CardLook{3, false, false, true}));
    EXPECT_EQ(LookOf(*cards[1]), (CardLook{1, false, false, true}));
    EXPECT_EQ(LookOf(*cards[2]), (CardLook{0, false, false, true})) << "the next level to play";
    for (int i = 3; i < 16; ++i)
        EXPECT_EQ(LookOf(*cards[static_cast<size_t>(i)]), (CardLook{0, true, false, false})) << i + 1;
    EXPECT_EQ(LookOf(*cards[16]), (CardLook{0, true, true, true})) << "key-closed";
    EXPECT_EQ(LookOf(*cards[17]), (CardLook{0, true, false, false})) << "opened with a key, still behind level 3";
    EXPECT_EQ(LookOf(*cards[18]), (CardLook{0, true, true, true}));
    EXPECT_EQ(LookOf(*cards[19]), (CardLook{0, true, true, true}));

    // A world of ten levels has its key levels at 7 to 10.
    f.h.Seconds(1.2f);
    ls.BackButtonToWorldsPanel();
    f.h.Seconds(0.5f);
    ls.SelectWorld({}, 2);
    f.h.Frames(1);
    cards = Cards(ls.levelsContainer);
    ASSERT_EQ(cards.size(), 10u);
    // Index 6 is level 7, so the badge must be on 7, 8, 9 and 10 and on none before.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(LookOf(*cards[i]).badge, i >= 6) << i + 1;
}

TEST_F(LevelSelection, SpendingAKeyOpensTheKeyLevelAndSavesIt) {
    // All the levels before the key levels are won, so the card opened with a key can become the
    // next one at once.
    for (int i = 1; i <= 16; ++i) zb::StateFields(f.state()).levels.Add(Level{1, i, 2, 95000});
    LevelSelectionController& ls = Open();
    ls.resourceLevels = Levels(1, 20);
    ls.SelectWorld({}, 1);
    f.h.Seconds(1.2f);
    // The key levels are on the last row, below the view at first.
    ls.levelsContainer->parent()->GetComponent<engine::ui::ScrollView>()->SetNormalizedPosition({0.5f, 0.f});
    // A frame passes after scrolling so that the cards are in their new place when they are
    // tapped.
    f.h.Frames(1);

    // Without a key the card only says so.
    zb::StateFields(f.state()).levelKeys = 0;
    // Index 18 is level 19. The two key levels before it stay closed throughout the test.
    f.Tap(*Cards(ls.levelsContainer)[18]);
    EXPECT_EQ(ls.notEnoughKeysPanel->currentState(), "KeyPanel");
    EXPECT_NE(HintText(ls).find("play three days in a row"), std::string::npos) << HintText(ls);
    EXPECT_FALSE(ls.unlockLevelPanel->activeSelf());

    // Only the state changes and the cards are not rebuilt, so the tap itself must look up the
    // number of keys.
    zb::StateFields(f.state()).levelKeys = 1;
    f.Tap(*Cards(ls.levelsContainer)[18]);
    ASSERT_TRUE(ls.unlockLevelPanel->activeSelf());
    engine::GameObject& confirm = f.Object("Canvas/UnlockLevelPanel/Card/Confirm");
    f.Tap(confirm);
    f.Tap(confirm);  // a second tap cannot spend a second key
    // A second key spent would show here as a count other than 0, or below as a second event.
    EXPECT_EQ(f.state().levelKeys, 0);
    EXPECT_EQ(ls.totalKeysText->text(), "0");
    EXPECT_EQ(f.analytics->Count("X Nivel Desbloqueado"), 1u);
    ASSERT_TRUE(f.analytics->events().back().parameter);
    // The event carries the world and then the level.
    EXPECT_EQ(f.analytics->events().back().parameter->value, "1 - 19");
    // Reads the file on disk and not the state in memory, so it proves that the unlock was written
    // without a further save.
    const auto saved = zb::LoadSaveFile(f.h.dataFolder() / "datos.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value().levelKeys, 0);
    ASSERT_EQ(saved.value().keyLevelsUnlocked.size(), 1u);
    EXPECT_EQ(saved.value().keyLevelsUnlocked.begin()->numLevel, 19);

    f.h.Frames(1);
    const auto cards = Cards(ls.levelsContainer);
    ASSERT_EQ(cards.size(), 20u);
    // Level 19 is playable right after 16, although 17 and 18 are still closed: key levels without
    // their key are passed over when the next level is sought.
    EXPECT_EQ(LookOf(*cards[18]), (CardLook{0, false, false, true})) << "19 is the next level";
    EXPECT_TRUE(LookOf(*cards[16]).badge);
    EXPECT_TRUE(LookOf(*cards[17]).badge);

    EXPECT_FALSE(confirm.GetComponent<engine::ui::Button>()->interactable());
    // The button stays blocked for nearly six seconds after the unlock. The two waits bracket the
    // moment it returns, by which time the panel is hidden.
    f.h.Seconds(5.7f);
    EXPECT_FALSE(confirm.GetComponent<engine::ui::Button>()->interactable());
    f.h.Seconds(0.2f);
    EXPECT_TRUE(confirm.GetComponent<engine::ui::Button>()->interactable());
    EXPECT_FALSE(ls.unlockLevelPanel->activeSelf());
}

TEST_F(LevelSelection, AnOpenCardStartsItsLevelAndASecondTapIsIgnored) {
    zb::StateFields(f.state()).levels.Add(Level{1, 1, 3, 100000});
    LevelSelectionController& ls = Open();
    ls.SelectWorld({}, 1);
    f.h.Seconds(1.2f);
    const auto cards = Cards(ls.levelsContainer);
    // Level 1 is won, so this card is level 2, the next one to play.
    f.Tap(*cards[1]);
    EXPECT_EQ(cards[1]->children()[0]->GetComponent<engine::Animator>()->currentState(), "BubbleButtonExplode");
    f.h.Seconds(0.3f);
    // Level 1 is open too, so only the start already under way can make this tap fail. The level
    // number checked at the end, 2, proves that it did.
    f.Tap(*cards[0]);
    f.h.Seconds(0.3f);
    // After 0.6 seconds the selection must still be showing; by 0.8 the level scene must have
    // loaded.
    EXPECT_EQ(f.scene(), "LevelSelection");
    f.h.Seconds(0.2f);
    EXPECT_EQ(f.scene(), "SampleScene");
    EXPECT_EQ(f.state().actualWorld, 1);
    EXPECT_EQ(f.state().actualLevel, 2);
}

TEST_F(LevelSelection, BackFromALevelTheLevelsOfItsWorldShowAtOnce) {
    // The level is chosen and its scene loaded first, so that the selection is entered from a
    // level as in play.
    f.state().ChooseLevel(1, 1);
    f.Load("SampleScene");
    LevelSelectionController& ls = Open();
    // No time passes after loading, so the panel must already stand at the levels without a slide.
    EXPECT_EQ(ls.scrollViewContainer->anchoredPosition(), ls.targetPositionLevels);
    EXPECT_EQ(Cards(ls.levelsContainer).size(), 20u);
}

}  // namespace
}  // namespace zbtest
