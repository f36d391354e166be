#pragma once
// The home screen's behaviour: the keys owned, the settings fan with the
// music and sound toggles, the way to the level selection, the maker's games
// page and web site, the leaderboard, and the back key with its quit
// confirmation panel.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class Sprite;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace zb {

class HomeController : public engine::Component {
public:
    static constexpr float kMenuClickVolume = 0.7f;
    // Game time between a click and leaving the scene (or toggling the quit panel).
    static constexpr float kLeaveDelay = 0.6f;
    static constexpr const char* kSettingsOnState = "SettingsOn";
    static constexpr const char* kSettingsOffState = "SettingsOff";

    // --- set on the scene -------------------------------------------------
    engine::Ref<engine::GameObject> buttons;    // the main menu buttons
    engine::Ref<engine::GameObject> exitPanel;  // the quit confirmation
    // Buttons drawn inside a bubble; each carries an interface image (or a
    // sprite renderer) that shows the bubble.
    std::vector<engine::Ref<engine::GameObject>> buttonsWithBubble;
    std::shared_ptr<const engine::Sprite> bubbleSprite;  // the intact bubble
    engine::Ref<engine::ui::Text> totalKeysText;
    engine::Ref<engine::Animator> settingsCtrl;  // plays "SettingsOn" / "SettingsOff"
    // The settings fan; element 0 toggles the music, element 2 the sound effects.
    std::vector<engine::Ref<engine::ui::Button>> settingsButtons;
    std::shared_ptr<const engine::Sprite> checkSprite;    // sound on
    std::shared_ptr<const engine::Sprite> uncheckSprite;  // muted
    // The toggles' own icons, which show their state too: a note and a
    // speaker, on and crossed out.
    std::shared_ptr<const engine::Sprite> musicOnSprite, musicOffSprite;
    std::shared_ptr<const engine::Sprite> soundOnSprite, soundOffSprite;

    void Start() override;
    // The back key on the home screen (reached through the back key's stack
    // when no panel is above it): stops every sequence of this controller,
    // restores the bubbles and toggles the quit panel at once.
    void BackKey();

    // --- bound to the scene's controls --------------------------------------
    void LoadSelection();
    void ClickOnSettingsButton();
    void ClickOnMuteMusic();
    void ClickOnMuteSounds();
    void ClickOnGamesButton();
    void ClickOnWebButton();
    void ClickOnLeaderboardButton();
    void ClickOnBackButton();
    void ClickOnQuitGame();

    // The toggles' marks follow the mute settings of the game state.
    void CheckMuteImages();
    void ResetBubbles();

    engine::Sequence BackButton(float delay);
    engine::Sequence LoadScene();
    engine::Sequence QuitGame();

private:
    void MenuClick();
    void OpenSettingAddress(const char* settingKey, const char* analyticsEvent);
};

}  // namespace zb
