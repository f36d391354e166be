// The levels side of the level selection: one card per level of the chosen
// world, its stars, and the key locks of the last levels.

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frontend/CardChild.h"
#include "frontend/LevelSelectionController.h"
#include "services/Analytics.h"
#include "state/EstadoJuego.h"
#include "support/SceneNames.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

// World and level must both match, so level 3 of world 1 does not open level 3 of world 2; an
// empty list gives false.
bool HasRecord(const SerializedList<Level>& list, int32_t world, int32_t level) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Level& l) { return l.numWorld == world && l.numLevel == level; });
}

// A missing object or one without a Graphic is skipped, so callers can pass what CardChild returns
// without checking it first.
void Tint(engine::GameObject* object, engine::Color color) {
    if (!object) return;
    if (auto* graphic = object->GetComponent<engine::ui::Graphic>()) graphic->SetColor(color);
}

constexpr float kUnlockSoundVolume = 0.7f;
constexpr float kKeyGrowSeconds = 3.8f;
constexpr float kLockDownSeconds = 2.f;

}  // namespace

void LevelSelectionController::SetUpLevels() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    const int32_t world = state ? state->actualWorld : 0;
    const int32_t count = CountLevelsOfWorld(resourceLevels, world);
    // The last kKeyLevelsPerWorld indices are key levels. With ten levels and a value of 2, index
    // 9 (10 - 9 = 1) and index 10 (0) qualify, while index 8 (2) does not.
    for (int32_t index = 1; index <= count; ++index) SetUpLevel(index, count - index < kKeyLevelsPerWorld);
    // SetUpLevel raises this flag at the first card without a record. It has to be down again
    // before the next pass, or the next world drawn would get no playable new level.
    lastLevelUnlocked = false;
}

// The card takes the first state that fits: key lock, played level with its stars, the one new
// playable level, or locked. Cards must be made in rising index order, because the third state
// goes to the first card that reaches it.
void LevelSelectionController::SetUpLevel(int32_t index, bool keyLevel) {
    engine::GameObject* container = levelsContainer.Get();
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!container || !levelPanelPrefab || !state) {
        engine::Log::Error("the level selection has no levels container, level card or game state");
        return;
    }
    const int32_t world = state->actualWorld;
    engine::GameObject& card = runtime().Instantiate(*levelPanelPrefab, {.parent = container, .active = true});
    if (engine::GameObject* number = CardChild(card, 1)) {
        if (auto* text = number->GetComponent<engine::ui::Text>()) text->SetText(std::to_string(index));
    }
    auto* button = card.GetComponent<engine::ui::Button>();
    engine::Ref<LevelSelectionController> self(this);

    const bool opened = HasRecord(state->keyLevelsUnlocked, world, index);
    // This test comes before the record lookup and returns without touching lastLevelUnlocked, so
    // a level still waiting for its key does not use up the place of the new playable level.
    if (!opened && keyLevel) {
        SetUpStarsOfLevel(card, 0, true);
        if (button) {
            // The card looks locked but stays pressable, since the tap is what leads to the key
            // hint or the unlock panel.
            button->SetInteractable(true);
            button->onClick.AddListener([self, index] {
                if (LevelSelectionController* c = self.Get()) c->LevelKeyLocked_Button(index);
            });
        }
        if (levelKeyLockedPrefab) runtime().Instantiate(*levelKeyLockedPrefab, {.parent = &card, .active = true});
        return;
    }

    if (button) {
        engine::Ref<engine::Animator> burst(card.GetComponentInChildren<engine::Animator>(true));
        button->onClick.AddListener([burst] {
            if (engine::Animator* a = burst.Get()) a->Play(kCardBurstState);
        });
    }
    // Shared by the two playable states; a locked card returns without calling it and so never
    // gets the listener that starts a level.
    const auto playable = [&] {
        if (!button) return;
        button->SetInteractable(true);
        button->onClick.AddListener([self, index] {
            if (LevelSelectionController* c = self.Get()) c->StartSequence(c->SelectLevel(c->PointerPosition(), index));
        });
    };
    const auto record = std::find_if(state->levels.begin(), state->levels.end(),
                                     [&](const Level& l) { return l.numWorld == world && l.numLevel == index; });
    if (record != state->levels.end()) {
        numStarsOfLevel = record->numStars;
        SetUpStarsOfLevel(card, numStarsOfLevel, false);
        playable();
        return;
    }
    numStarsOfLevel = 0;
    // An earlier card already took the place of the new level. With records for levels 1 to 4,
    // card 5 becomes playable and card 6 ends here.
    if (lastLevelUnlocked) {
        SetUpStarsOfLevel(card, 0, true);
        return;
    }
    lastLevelUnlocked = true;
    SetUpStarsOfLevel(card, 0, false);
    playable();
}

// Star k lights child 1 + 2k, so two stars switch on children 3 and 5, and values above 3 still
// light only 3, 5 and 7. A locked card also has its number and children 0, 2, 4 and 6 tinted.
void LevelSelectionController::SetUpStarsOfLevel(engine::GameObject& levelPanelClone, int32_t stars, bool levelLocked) {
    for (int32_t k = 1; k <= std::min(stars, 3); ++k) {
        if (engine::GameObject* star = CardChild(levelPanelClone, static_cast<size_t>(1 + 2 * k)))
            star->SetActive(true);
    }
    if (!levelLocked) return;
    if (engine::GameObject* number = CardChild(levelPanelClone, 1)) {
        if (auto* text = number->GetComponent<engine::ui::Text>()) text->SetColor(levelLockedColorText.ToColor());
    }
    for (size_t slot : {size_t{2}, size_t{4}, size_t{6}, size_t{0}})
        Tint(CardChild(levelPanelClone, slot), levelLockedColor.ToColor());
}

// The load follows about 0.7 seconds after the tap. buttonLocked stays set through both waits, so
// a second tap cannot change the chosen level or queue another load.
engine::Sequence LevelSelectionController::SelectLevel(engine::Vec2 mousePos, int32_t index) {
    (void)mousePos;
    if (buttonLocked) co_return;
    buttonLocked = true;
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->ChooseLevelInWorld(index);
    co_await engine::Wait::Seconds(0.1f);
    ClickButton();
    co_await engine::Wait::Seconds(0.6f);
    runtime().scenes().LoadScene(scene_names::kLevel);
}

// The level is stored as the current one even though it does not start, because
// UnlockLevelKey_Button later spends the key on whatever level is current.
void LevelSelectionController::LevelKeyLocked_Button(int32_t index) {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) return;
    state->ChooseLevelInWorld(index);
    ClickButton();
    if (state->levelKeys <= 0) {
        engine::GameObject* container = levelsContainer.Get();
        // Cards are added in index order, so level 3 is child 2. Anything else placed ahead of
        // them in the container would shift the hint to a wrong card.
        engine::GameObject* card = container ? container->GetChild(static_cast<size_t>(index - 1)) : nullptr;
        if (card) {
            ShowLockHint(*card, "Necesitas una llave: juega tres días seguidos para ganar una",
                         "You need a key: play three days in a row to earn one");
        }
    } else if (engine::GameObject* panel = unlockLevelPanel.Get()) {
        panel->SetActive(true);
    }
}

void LevelSelectionController::UnlockLevelKey_Button(engine::ui::Button& unlockButton) {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) return;
    if (state->levelKeys <= 0) {
        // The panel only opens with a key in hand; never spend one not owned.
        engine::Log::Warning("no key left to open level " + std::to_string(state->actualWorld) + "-" +
                             std::to_string(state->actualLevel));
        return;
    }
    // Off until ResetUnlockPanel turns it on again, so a second press during the animation cannot
    // spend another key.
    unlockButton.SetInteractable(false);
    // The key is spent before the redraw because ShowKeys and SetUpLevels both read the game
    // state; the other way round they would show the old count and the old lock.
    state->SpendKeyOnCurrentLevel();
    ShowKeys();
    ClearCards(levelsContainer.Get());
    SetUpLevels();
    StartSequence(ResetUnlockPanel(engine::Ref<engine::ui::Button>(&unlockButton)));
    Analytics::Of(runtime()).Record("X Nivel Desbloqueado", "Nivel: ",
                                    std::to_string(state->actualWorld) + " - " + std::to_string(state->actualLevel));
}

// Runs 3.8 + 2 = 5.8 seconds with the panel open, then closes it and frees the button for the next
// key level.
engine::Sequence LevelSelectionController::ResetUnlockPanel(engine::Ref<engine::ui::Button> unlockButton) {
    SoundManager* sound = SoundManager::soundManager();
    if (sound) sound->playSfx(keyGrowSfx, kUnlockSoundVolume);
    co_await engine::Wait::Seconds(kKeyGrowSeconds);
    // Looked up again because the sequence was suspended for seconds and the earlier pointer may
    // no longer hold.
    sound = SoundManager::soundManager();
    if (sound) sound->playSfx(lockDownSfx, kUnlockSoundVolume);
    co_await engine::Wait::Seconds(kLockDownSeconds);
    if (engine::GameObject* panel = unlockLevelPanel.Get()) panel->SetActive(false);
    if (engine::ui::Button* button = unlockButton.Get()) button->SetInteractable(true);
}

}  // namespace zb
