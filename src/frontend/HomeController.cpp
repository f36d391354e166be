/*
 * Handles the home screen's buttons: settings fan, mute toggles, web pages, leaderboard, exit
 * panel and leaving the scene. Clicks either act at once or start a short sequence that plays the
 * click sound, waits and then acts. The mute pictures are redrawn from the flags in EstadoJuego
 * instead of being tracked here, and whether the settings are open is read back from the buttons
 * themselves. Scene references and the shared controllers are checked before use, so a scene
 * without some of them still works in part.
 */
#include "frontend/HomeController.h"

#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/QuitConfirmation.h"
#include "services/Analytics.h"
#include "services/GPGController.h"
#include "services/PageOpeningNotice.h"
#include "services/Settings.h"
#include "state/EstadoJuego.h"
#include "support/SceneNames.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

// A toggle's picture by name: "Icon" (a note, a speaker) or "Mark" (its tick or cross).
engine::ui::Image* PartOf(engine::ui::Button* toggle, std::string_view part) {
    engine::GameObject* child = toggle ? toggle->gameObject().FindChild(part) : nullptr;
    return child ? child->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

void HomeController::Start() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    // Without a game state the count reads 0.
    if (engine::ui::Text* keys = totalKeysText.Get()) keys->SetText(std::to_string(state ? state->levelKeys : 0));
    CheckMuteImages();
}

void HomeController::BackKey() {
    // Drops sequences still waiting out their delay, such as a scene load just clicked, before the
    // exit panel is switched. The key then acts with no delay, unlike the on-screen back button.
    StopAllSequences();
    ResetBubbles();
    StartSequence(BackButton(0.f));
}

void HomeController::MenuClick() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
}

// Draws both toggles from the current flags; no state counts as not muted. With muteMusic set,
// button 0 gets uncheckSprite as its mark and musicOffSprite as its icon.
void HomeController::CheckMuteImages() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    const bool muteMusic = state && state->muteMusic;
    const bool muteSfx = state && state->muteSfx;
    const auto mark = [this](size_t index, bool muted, const auto& on, const auto& off) {
        if (index >= settingsButtons.size()) return;
        engine::ui::Button* toggle = settingsButtons[index].Get();
        if (engine::ui::Image* image = PartOf(toggle, "Mark")) image->SetSprite(muted ? uncheckSprite : checkSprite);
        // The icon changes only when both of its sprites are set, so a scene that gives none keeps
        // the picture it has.
        if (engine::ui::Image* icon = PartOf(toggle, "Icon"); icon && on && off) icon->SetSprite(muted ? off : on);
    };
    // The positions in settingsButtons are fixed: 0 is music and 2 is sound effects. Reordering
    // the list in the scene would put the pictures on the wrong buttons.
    mark(0, muteMusic, musicOnSprite, musicOffSprite);
    mark(2, muteSfx, soundOnSprite, soundOffSprite);
}

void HomeController::ResetBubbles() {
    for (const engine::Ref<engine::GameObject>& bubble : buttonsWithBubble) {
        engine::GameObject* object = bubble.Get();
        if (!object) continue;
        // A bubble may be a world sprite or a UI image; the sprite renderer is preferred when an
        // object has both.
        if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSprite(bubbleSprite);
        } else if (auto* image = object->GetComponent<engine::ui::Image>()) {
            image->SetSprite(bubbleSprite);
        }
    }
}

void HomeController::LoadSelection() { StartSequence(LoadScene()); }

void HomeController::ClickOnSettingsButton() {
    MenuClick();
    const engine::ui::Button* first = settingsButtons.empty() ? nullptr : settingsButtons.front().Get();
    // There is no separate open flag: the buttons are switched together below, so the first one
    // stands for all. An empty list reads as closed.
    const bool open = first && first->interactable();
    if (engine::Animator* fan = settingsCtrl.Get()) fan->Play(open ? kSettingsOffState : kSettingsOnState);
    for (const engine::Ref<engine::ui::Button>& button : settingsButtons) {
        if (engine::ui::Button* b = button.Get()) b->SetInteractable(!open);
    }
}

void HomeController::ClickOnMuteMusic() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->MuteMusic();
    MenuClick();
    // Comes after the switch, so that the pictures are drawn from the flags as they are now.
    CheckMuteImages();
}

void HomeController::ClickOnMuteSounds() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->MuteSfx();
    MenuClick();
    CheckMuteImages();
}

void HomeController::OpenSettingAddress(const char* settingKey, const char* analyticsEvent) {
    MenuClick();
    // Recorded before the address is looked up, so a press counts even when no page is set.
    Analytics::Of(runtime()).Record(analyticsEvent);
    const std::string address = Settings::Get(runtime()).String(settingKey, "");
    if (address.empty()) {
        engine::Log::Warning(std::string("no address set for ") + settingKey);
        return;
    }
    PageOpeningNotice::OpenPage(runtime(), address);
}

void HomeController::ClickOnGamesButton() { OpenSettingAddress("storePageMakerGames", "Abre Ficha QVX"); }

void HomeController::ClickOnWebButton() { OpenSettingAddress("makerWebSite", "Abre Web QVX"); }

void HomeController::ClickOnLeaderboardButton() {
    Analytics::Of(runtime()).Record("Clica Leaderboard");
    if (GPGController* leaderboard = GPGController::gpgController()) leaderboard->GetFullLeaderboardData();
}

void HomeController::ClickOnBackButton() { StartSequence(BackButton(kLeaveDelay)); }

void HomeController::ClickOnQuitGame() {
    // Runs at the press itself, ahead of the delay in QuitGame.
    BeforeQuitting(runtime());
    StartSequence(QuitGame());
}

// Swaps the menu and the exit panel: a shown panel is hidden and the menu returns, and the other
// way round.
engine::Sequence HomeController::BackButton(float delay) {
    MenuClick();
    co_await engine::Wait::Seconds(delay);
    engine::GameObject* panel = exitPanel.Get();
    // Read after the wait, so it reflects changes made meanwhile, and before the panel is
    // switched, because the menu takes the panel's old state.
    const bool panelShown = panel && panel->activeInHierarchy();
    if (engine::GameObject* menu = buttons.Get()) menu->SetActive(panelShown);
    if (panel) panel->SetActive(!panel->activeSelf());
    ResetBubbles();
}

engine::Sequence HomeController::LoadScene() {
    MenuClick();
    // The pause between the click sound and the load is also the time in which BackKey can still
    // call the load off.
    co_await engine::Wait::Seconds(kLeaveDelay);
    runtime().scenes().LoadScene(scene_names::kLevelSelection);
}

engine::Sequence HomeController::QuitGame() {
    MenuClick();
    co_await engine::Wait::Seconds(kLeaveDelay);
    runtime().app().Quit();
}

}  // namespace zb
