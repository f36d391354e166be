#pragma once
// What the level scene's assembly builds for its controller: the containers,
// the launcher's slots and bands, the interface's panels, indicator, buttons
// and messages, the templates and the sounds. The scene fills one record and
// hands it to GameController::UseSceneObjects before its objects wake; from
// then on the controller alone holds them, and everyone else only reads them.

#include <array>
#include <memory>
#include <vector>

#include "bombs/BombKind.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
class GameObject;
class LineRenderer;
namespace ui {
class Slider;
class Text;
class Image;
class Button;
}  // namespace ui
}  // namespace engine

namespace zb {

class InAppReviewController;
class TweenyController;

struct LevelSceneObjects {
    using ObjectRef = engine::Ref<engine::GameObject>;
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Level start and the loading overlay.
    ObjectRef levelsContainer;
    ObjectRef baseGame;
    engine::Ref<engine::ui::Image> panelFadeLoad;
    engine::Ref<engine::ui::Image> rotuloFadeLoad;
    Clip woosh;

    // Destroy indicator, with its 90 % mark and the banner that says so.
    engine::Ref<engine::ui::Slider> destroyIndicator;
    engine::Ref<engine::ui::Image> goalMark;
    ObjectRef goalBanner;

    // Panels.
    ObjectRef menuPanel;
    ObjectRef helpPanel;
    ObjectRef menuExtraBomb;
    ObjectRef levelSuccessPanel;
    ObjectRef levelFailedPanel;
    engine::Ref<engine::ui::Text> failedPercentageText;
    ObjectRef guidePanel;
    ObjectRef unplayablePanel;

    // Aiming arrow.
    ObjectRef arrow;

    // Queue and hook.
    std::vector<ObjectRef> bombPositions;
    engine::Ref<engine::LineRenderer> rightHang;
    engine::Ref<engine::LineRenderer> leftHang;
    engine::Ref<engine::ui::Button> switchButton;
    ObjectRef extraBombButton;
    ObjectRef reloadIndicator;
    ObjectRef miniExplosionsContainer;
    // The bomb templates, in the kind table's order.
    std::vector<engine::Template> bombsPrefabs;

    // The extra-bomb reward's roulette.
    engine::Ref<TweenyController> extraBombEffect;

    // Praise and level end.
    ObjectRef wowGO;
    ObjectRef goodGO;
    ObjectRef perfectGO;
    Clip wowSfx;
    Clip goodSfx;
    Clip perfectSfx;
    Clip perfectSfx2;
    engine::Ref<InAppReviewController> inAppReviewController;

    // Success panel.
    ObjectRef remainingBombsContainer;
    // The icon of a bomb not spent, one per kind in the kind table's order.
    std::array<engine::Template, kBombKinds.size()> scoreBombs;
    engine::Template scoreBombExplosion;
    Clip explosionSfx;
    Clip wooHoo;
    Clip starSfx;
    ObjectRef starsContainer;
    ObjectRef selectLevelButton;
    ObjectRef restartLevelButton;
    ObjectRef nextLevelButton;
};

}  // namespace zb
