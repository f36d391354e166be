#pragma once
// The controller of the level scene: it places the current level and its
// bombs, runs the loading overlay, the destroy indicator, the aiming arrow,
// the pause menu and the first-levels guide (GameControllerScene.cpp); moves
// the bombs of its queue (BombQueue) to their slots and the hook
// (GameControllerQueue.cpp); hands the ground's
// pixel counts to its score (LevelScore), praises shots and ends the level
// (GameControllerScoring.cpp); animates the success panel
// (SuccessPanel.cpp); hands the play area's pointer events to the power of
// the bomb in play, a behaviour on its own object (GameControllerPowers.cpp,
// bombs/BombPowerBehaviour.h); and grants extra bombs for watched videos
// (GameControllerReward.cpp).
//
// One controller lives in each level scene; GameController::instance() is
// nullptr when the running scene has none. Bombs, the ground and the mini
// bombs reach it only as their LevelLink (bombs/LevelLink.h), which it
// registers when it wakes. The scene assembly hands it the scene's objects
// (LevelSceneObjects) before they wake. Its public data fields are
// read-only views: only the controller writes them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bombs/BombKind.h"
#include "bombs/LevelLink.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "level/BombQueue.h"
#include "level/ColorGradient.h"
#include "level/ExtraBombOffer.h"
#include "level/LevelSceneObjects.h"
#include "level/LevelScore.h"
#include "services/RewardNotifications.h"
#include "support/NotificationReceiver.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
class LineRenderer;
class Rigidbody2D;
namespace ui {
class Slider;
class Text;
class Image;
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace engine {
struct PointerEvent;
}

namespace zb {

class Bomb;
class InAppReviewController;
class TweenyController;

class GameController : public engine::Component,
                       public LevelLink,
                       public NotificationReceiver<GameController> {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using Clip = std::shared_ptr<const engine::AudioClip>;

    GameController();

    // The controller of the running level scene, or nullptr.
    static GameController* instance();

    // --- engine hooks ------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    // Switching away from the window in the middle of a level pauses it, as
    // the back key does, so nothing flies or explodes unseen.
    void OnApplicationFocus(bool focused) override;

    // --- level start, indicator, arrow, menus (GameControllerScene.cpp) -----
    void LoadLevel();
    // Why the current level cannot be played (no such level, a refused
    // record or ground); none once it is placed. Set by LoadLevel, which
    // then shows `unplayablePanel` instead of the level.
    const std::optional<std::string>& unplayableReason() const { return unplayableReason_; }
    engine::Sequence SetUI();
    void SetSlider();
    void UpdateSlider();
    void ShowArrow(Bomb& bomb) override;
    void HideArrow() override;
    void UpdateArrow();
    void MenuPanel();
    // The pause menu may open: no end panel and no guide showing.
    bool PauseMenuAllowed() const;
    void CheckGuide();
    void ResetTimeScale();
    void ClickButton();
    void InitialShow();
    void InitialShow(const Notification& notification);

    // --- bomb queue and hook (GameControllerQueue.cpp) -----------------------
    engine::Sequence SetBombs(float speed);
    engine::Sequence SetFirstBomb();
    void ResetBombToQueue();
    // A bomb has been spent: the queue advances, or the level ends.
    void RemoveBomb(engine::GameObject& bomb) override;
    void AddExtraBombs(const engine::Template& prefabExtraBomb, int32_t numExtraBombs,
                       engine::Transform& transformExraBomb) override;
    engine::Sequence AddExtraBombsCoroutine(int32_t numExtraBombs);
    engine::Sequence MoveBombsBack(int32_t numExtraBombs);
    engine::Sequence MoveExtraBombs(int32_t numExtraBombs);
    void SetExtraBombCaptured(bool value) override { queue_.SetExtraBombCaptured(value); }
    // Moves `bombToMove` toward the slot's current world position at `speed`
    // world units per second of scaled time until it stands on it.
    engine::Sequence MoveToPosition(ObjectRef bombToMove, ObjectRef posObjetive, float speed);
    void SwitchBomb();
    engine::Sequence SwitchingBombs();
    void IsBombOnTheHook(bool value) override;
    void EnableHangs();
    void DisableHangs() override;
    engine::LineRenderer* GetRightHang() const override;
    engine::LineRenderer* GetLeftHang() const override;
    void CheckPurpleBombOn();
    void CheckPurpleBombOff();

    // --- the play area and the bombs' powers (GameControllerPowers.cpp) -------
    // The play area's press, drag-start and drag events, handed to the power
    // of the bomb in play (BombPowerBehaviour) while it is off the hook.
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnBeginDrag(const engine::PointerEvent& event);
    void OnDrag(const engine::PointerEvent& event);
    // The powers sit on the controller's object, one per kind that has one.
    BombPowerBehaviour* PowerOf(BombKind kind) const override;
    engine::GameObject* BombsParent() const override { return baseGame.Get(); }
    engine::GameObject* MiniExplosionsContainer() const override { return miniExplosionsContainer.Get(); }

    // --- shot evaluation, scoring and level end (GameControllerScoring.cpp) --
    void SetNumOriginalPixels(int32_t maxPixels) override;
    void SetTargetSliderValue(int32_t remainPixels) override;
    int32_t GetTargetSliderValue() const override { return score_.targetSliderValue(); }
    // The pixel counts, the destroyed percentage and the score.
    const LevelScore& score() const { return score_; }
    // The extra-bomb reward's videos and grants.
    const ExtraBombOffer& offer() const { return offer_; }
    // For tests that stand in for a video's answer.
    ExtraBombOffer& OfferForTest() { return offer_; }
    engine::Sequence EvaluateShot(float previousSliderValue);
    engine::Sequence IncreaseActualPercent(float previousSliderValue);
    engine::Sequence FinishedLevel();
    // The level has just reached the share it needs: the mark lights, a
    // banner and a chime say so, and play goes on for more stars.
    engine::Sequence MarkGoalReached();
    void SetFinishPanelsTexts();
    void CheckLaunchReview();
    void RestartLevel();
    void LevelSelection();
    void NextLevel();

    // --- the extra-bomb reward (GameControllerReward.cpp) ---------------------
    // The extra-bomb button and the offer's accept button: asks for a video.
    void RequestExtraBomb();
    // The offer's decline button: the failure panel.
    void NoExtraBomb();
    // The video's reward was earned: one more bomb, picked by the roulette.
    void GetExtraBomb();
    void GetExtraBomb(const Notification& notification);
    // The video ended without its reward. During play and in the last
    // seconds of a won level nothing changes; after the offer the failure
    // panel comes, so that the player always has something to press.
    void ExtraBombNotEarned(const Notification& notification);
    engine::Sequence GetExtraBombEffect();

    // --- success panel (SuccessPanel.cpp) -------------------------------------
    engine::Sequence SetFinishScores();
    void SetScoreBombs();
    engine::Sequence ExplodeScoreBombs();
    engine::Sequence SetStars();
    engine::Sequence ActiveButtonsOnSuccessPanel();
    void FadeInBubble(engine::GameObject& go);

    static constexpr NotificationHandler<GameController> kNotificationHandlers[] = {
        {notify::kInitialShow, &GameController::InitialShow},
        {notify::kGetExtraBomb, &GameController::GetExtraBomb},
        {notify::kRewardNotEarned, &GameController::ExtraBombNotEarned},
    };

    // The scene's objects, built by the scene assembly; called once, before
    // the scene's objects wake.
    void UseSceneObjects(LevelSceneObjects objects) { scene_ = std::move(objects); }

private:
    // The level's own state, written only by the controller; the public
    // fields below of the same names are read-only views into it.
    struct Fields {
        // Destroy indicator.
        engine::Ref<engine::ui::Text> actualPercentageText;  // found at start
        engine::Ref<engine::ui::Image> sliderImage;          // found at start
        ColorGradient sliderGradient;
        std::vector<GradientColorKey> sliderColorKey;
        std::vector<GradientAlphaKey> sliderAlphaKey;
        float currentSliderValue = 0.f;

        // Aiming arrow.
        engine::Ref<engine::ui::RectTransform> arrowRT;  // found at start
        ObjectRef hook;                                  // found at start by the tag "Hook"
        engine::Ref<Bomb> actualBomb;
        engine::Ref<engine::Rigidbody2D> actualBombRB;

        // Name of a bomb just awarded for a video; while set, the next bomb
        // that SetBombs places keeps its own scale.
        std::optional<std::string> awardedBombName;

        // The extra-bomb reward.
        const engine::Template* awardedBombPrefab = nullptr;  // one of bombsPrefabs
        ObjectRef awardedBomb;
        // The awarded bomb's scale when created, at its peak and at rest.
        engine::Vec2 firstScale{35.f, 35.f};
        engine::Vec2 secondScale{40.f, 40.f};
        engine::Vec2 thirdScale{12.f, 12.f};

        // Shot evaluation and level end.
        std::vector<float> previousSliderValues;
        engine::SequenceHandle prevEvaluateShotCoroutine;
        engine::SequenceHandle actualEvaluateShotCoroutine;
        bool isLevelFinished = false;
        bool activeNextLevelButton = false;

        // Success panel.
        int32_t levelScoreFake = 0;
        int32_t previousHighScore = 0;
    };
    // Declared before the read-only views below, which refer into them.
    LevelSceneObjects scene_;
    Fields fields_;
    BombQueue queue_;

public:
    // ======================================================================
    // Fields, read-only outside the controller: the scene's objects
    // (LevelSceneObjects) and the level's own state.

    // Level start and the loading overlay.
    const ObjectRef& levelsContainer = scene_.levelsContainer;
    const ObjectRef& baseGame = scene_.baseGame;
    const engine::Ref<engine::ui::Image>& panelFadeLoad = scene_.panelFadeLoad;
    const engine::Ref<engine::ui::Image>& rotuloFadeLoad = scene_.rotuloFadeLoad;
    const Clip& woosh = scene_.woosh;

    // Destroy indicator. The 90 % mark lights once the level reaches it, and
    // the banner says so for a moment.
    const engine::Ref<engine::ui::Slider>& destroyIndicator = scene_.destroyIndicator;
    const engine::Ref<engine::ui::Text>& actualPercentageText = fields_.actualPercentageText;
    const engine::Ref<engine::ui::Image>& sliderImage = fields_.sliderImage;
    const engine::Ref<engine::ui::Image>& goalMark = scene_.goalMark;
    const ObjectRef& goalBanner = scene_.goalBanner;
    const ColorGradient& sliderGradient = fields_.sliderGradient;
    const std::vector<GradientColorKey>& sliderColorKey = fields_.sliderColorKey;
    const std::vector<GradientAlphaKey>& sliderAlphaKey = fields_.sliderAlphaKey;
    const float& currentSliderValue = fields_.currentSliderValue;

    // Panels.
    const ObjectRef& menuPanel = scene_.menuPanel;
    const ObjectRef& helpPanel = scene_.helpPanel;
    const ObjectRef& menuExtraBomb = scene_.menuExtraBomb;
    const ObjectRef& levelSuccessPanel = scene_.levelSuccessPanel;
    const ObjectRef& levelFailedPanel = scene_.levelFailedPanel;
    // The share reached, on the failure panel.
    const engine::Ref<engine::ui::Text>& failedPercentageText = scene_.failedPercentageText;
    const ObjectRef& guidePanel = scene_.guidePanel;
    // "this level cannot be played", with the way back to the level selection.
    const ObjectRef& unplayablePanel = scene_.unplayablePanel;

    // Aiming arrow.
    const ObjectRef& arrow = scene_.arrow;
    const engine::Ref<engine::ui::RectTransform>& arrowRT = fields_.arrowRT;
    const ObjectRef& hook = fields_.hook;
    const engine::Ref<Bomb>& actualBomb = fields_.actualBomb;
    const engine::Ref<engine::Rigidbody2D>& actualBombRB = fields_.actualBombRB;

    // Queue and hook.
    const std::vector<ObjectRef>& levelBombs = queue_.bombs();
    const std::vector<ObjectRef>& bombPositions = scene_.bombPositions;
    const std::vector<float>& bombScales = queue_.scales();
    const bool& isBombOnTheHook = queue_.onHook();
    const engine::Ref<engine::LineRenderer>& rightHang = scene_.rightHang;
    const engine::Ref<engine::LineRenderer>& leftHang = scene_.leftHang;
    const engine::Ref<engine::ui::Button>& switchButton = scene_.switchButton;
    const ObjectRef& extraBombButton = scene_.extraBombButton;
    // Shown while the next bomb is on its way to the hook, and at a press
    // that finds the hook empty while another bomb is coming.
    const ObjectRef& reloadIndicator = scene_.reloadIndicator;
    const bool& extraBombCaptured = queue_.extraBombCaptured();
    const std::optional<std::string>& awardedBombName = fields_.awardedBombName;
    const ObjectRef& miniExplosionsContainer = scene_.miniExplosionsContainer;
    // The bomb templates, in the kind table's order. Level files name their
    // bombs after these templates.
    const std::vector<engine::Template>& bombsPrefabs = scene_.bombsPrefabs;

    // The extra-bomb reward.
    const engine::Ref<TweenyController>& extraBombEffect = scene_.extraBombEffect;  // the roulette (an image roll)
    const engine::Template* const& awardedBombPrefab = fields_.awardedBombPrefab;
    const ObjectRef& awardedBomb = fields_.awardedBomb;
    const engine::Vec2& firstScale = fields_.firstScale;
    const engine::Vec2& secondScale = fields_.secondScale;
    const engine::Vec2& thirdScale = fields_.thirdScale;

    // Shot evaluation and level end.
    const std::vector<float>& previousSliderValues = fields_.previousSliderValues;
    const engine::SequenceHandle& prevEvaluateShotCoroutine = fields_.prevEvaluateShotCoroutine;
    const engine::SequenceHandle& actualEvaluateShotCoroutine = fields_.actualEvaluateShotCoroutine;
    const ObjectRef& wowGO = scene_.wowGO;
    const ObjectRef& goodGO = scene_.goodGO;
    const ObjectRef& perfectGO = scene_.perfectGO;
    const Clip& wowSfx = scene_.wowSfx;
    const Clip& goodSfx = scene_.goodSfx;
    const Clip& perfectSfx = scene_.perfectSfx;
    const Clip& perfectSfx2 = scene_.perfectSfx2;
    const bool& isLevelFinished = fields_.isLevelFinished;
    const bool& activeNextLevelButton = fields_.activeNextLevelButton;
    const engine::Ref<InAppReviewController>& inAppReviewController = scene_.inAppReviewController;

    // Success panel.
    const int32_t& levelScoreFake = fields_.levelScoreFake;
    const int32_t& previousHighScore = fields_.previousHighScore;
    const ObjectRef& remainingBombsContainer = scene_.remainingBombsContainer;
    // The icon of a bomb not spent, one per kind in the kind table's order.
    const std::array<engine::Template, kBombKinds.size()>& scoreBombs = scene_.scoreBombs;
    const engine::Template& scoreBombExplosion = scene_.scoreBombExplosion;
    const Clip& explosionSfx = scene_.explosionSfx;
    const Clip& wooHoo = scene_.wooHoo;
    const Clip& starSfx = scene_.starSfx;
    const ObjectRef& starsContainer = scene_.starsContainer;
    const ObjectRef& selectLevelButton = scene_.selectLevelButton;
    const ObjectRef& restartLevelButton = scene_.restartLevelButton;
    const ObjectRef& nextLevelButton = scene_.nextLevelButton;

private:
    LevelScore score_;
    ExtraBombOffer offer_;

    // Puts the panel of a level that cannot be played in place of the loading overlay.
    void ShowUnplayable(std::string reason);
    std::optional<std::string> unplayableReason_;

    // Runs `sequence` as this controller's own; an empty handle when the
    // controller's object is inactive.
    engine::SequenceHandle Run(engine::Sequence sequence);
    // Colours the indicator's fill by its normalized value.
    void ColourSliderFill();
    void PlaySfx(const Clip& clip, float volume);
    void PlayMenuButton();
    void SetTimeScale(float scale);
    void SetBombOnHook(engine::GameObject& bomb, bool onHook);
    void ShowReloading(bool shown);
    void ChangeScene(const std::string& name);
    const engine::Template* BombTemplateNamed(const std::string& name) const;

    static engine::Ref<GameController> instance_;
};

}  // namespace zb
