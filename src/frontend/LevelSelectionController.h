#pragma once
// The level-selection screen: one sliding container holding the worlds
// panel (a scrolling list of world cards with their star counts and star
// requirements) and the levels panel of the chosen world (one card per
// level with its stars, greyed or key-locked when it cannot be played yet).
// Spending a key opens a key level; an open level card starts the level.
//
// The worlds side is in LevelSelectionWorlds.cpp, the levels side in
// LevelSelectionLevels.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "frontend/ColorBytes.h"
#include "frontend/WorldDataUI.h"

namespace engine {
class Animator;
class AudioClip;
namespace ui {
class Button;
class RectTransform;
class ScrollView;
class Text;
}  // namespace ui
}  // namespace engine

namespace zb {

class LevelSelectionController : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kMenuClickVolume = 0.7f;
    static constexpr float kMenuMusicVolume = 0.08f;
    static constexpr float kWorldCardHeight = 120.f;
    static constexpr ColorBytes kClosedWorldTint{255, 255, 255, 80};
    // Key levels are the last this many of every world.
    static constexpr int32_t kKeyLevelsPerWorld = 4;
    static constexpr const char* kNotEnoughKeysState = "KeyPanel";
    static constexpr const char* kCardBurstState = "BubbleButtonExplode";

    // --- set on the scene -------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> scrollViewContainer;  // slides between the two panels
    engine::Ref<engine::GameObject> worldsContainer;
    std::optional<engine::Template> worldPanelPrefab;
    engine::Ref<engine::GameObject> levelsContainer;
    std::optional<engine::Template> levelPanelPrefab;
    std::optional<engine::Template> levelKeyLockedPrefab;
    std::optional<engine::Template> worldPadlockPrefab;
    engine::Ref<engine::GameObject> moreWorlds;  // the arrow hinting at more worlds
    engine::Ref<engine::ui::Text> totalStarsText;
    engine::Ref<engine::ui::Text> totalKeysText;
    std::vector<WorldDataUI> worldsDataUI;
    engine::Ref<engine::Animator> notEnoughKeysPanel;
    engine::Ref<engine::GameObject> unlockLevelPanel;
    // The level templates, copied from the game state on the first frame.
    std::vector<engine::Template> resourceLevels;
    const float scrollMovementSpeed = 1000.f;  // container units per second
    engine::Vec2 targetPositionLevels{-135.f, 0.f};
    engine::Vec2 targetPositionWorlds{135.f, 0.f};
    int32_t numStarsOfLevel = 0;
    bool lastLevelUnlocked = false;
    const ColorBytes levelLockedColor{200, 200, 200, 128};
    // A locked level's number: a muted ink that still reads on the pale bubble.
    const ColorBytes levelLockedColorText{105, 96, 88, 255};
    int32_t numLevelsOfWorld = 0;
    int32_t numStarsOfWorld = 0;
    int32_t totalStars = 0;
    // A panel slide or a level launch is under way.
    bool buttonLocked = false;
    Clip lockDownSfx;
    Clip keyGrowSfx;

    void Start() override;
    // The back key (through the back key's stack): back to the worlds from a
    // fully shown levels panel, otherwise home.
    void BackKey();

    // --- worlds -----------------------------------------------------------------
    void SetUpWorldsContainer();
    void SetUpWorlds();
    void SetUpWorld(int32_t index);
    void SelectWorld(engine::Vec2 mousePos, int32_t index);
    // A tap on a closed world or a key level without a key: the hint pops up
    // over the tapped card saying what opens it.
    void ShowLockHint(const engine::GameObject& card, const std::string& spanish, const std::string& english);
    engine::Sequence ChangePanelEffect(engine::Vec2 targetPosition, engine::Vec2 mousePos);
    engine::Sequence MoveScrollViewContainer(engine::Vec2 targetPosition);
    void ResetScroll(engine::Vec2 targetPosition);
    void BackButtonToWorldsPanel();
    void WorldsScrollChange(engine::Vec2 value);
    void LoadHome();
    void ClickButton();

    // --- levels -----------------------------------------------------------------
    void SetUpLevels();
    void SetUpLevel(int32_t index, bool keyLevel);
    void SetUpStarsOfLevel(engine::GameObject& levelPanelClone, int32_t numStarsOfLevel, bool levelLocked);
    engine::Sequence SelectLevel(engine::Vec2 mousePos, int32_t index);
    void LevelKeyLocked_Button(int32_t index);
    void UnlockLevelKey_Button(engine::ui::Button& unlockButton);
    engine::Sequence ResetUnlockPanel(engine::Ref<engine::ui::Button> unlockButton);

    // The number of templates named <prefix>-<world>-<level> for `world`.
    static int32_t CountLevelsOfWorld(const std::vector<engine::Template>& templates, int32_t world);

private:
    // Hides and removes every child of `container` (removal happens at the
    // end of the frame; hidden, they take no place in layouts meanwhile).
    void ClearCards(engine::GameObject* container);
    engine::Vec2 PointerPosition() const;
    void ShowKeys();
};

}  // namespace zb
