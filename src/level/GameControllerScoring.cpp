// Shot evaluation and the end of the level: pixel counts become the
// destroyed percentage, good shots are praised, the percentage label counts
// up, and the level ends in success, failure or the offer of an extra bomb.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/FailureMessage.h"
#include "level/GameController.h"
#include "level/LevelEnd.h"
#include "level/ObjectSwitches.h"
#include "services/Analytics.h"
#include "services/InAppReviewController.h"
#include "services/RewardNotifications.h"
#include "state/DailyDate.h"
#include "state/EstadoJuego.h"
#include "state/ScoreThresholds.h"
#include "support/MultiLangTextController.h"
#include "support/NotificationCenter.h"
#include "support/SceneNames.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

constexpr float kEvaluationDelay = 0.3f;
constexpr float kPraiseTime = 1.5f;
constexpr float kLabelGrowth = 0.2f;
constexpr int32_t kSuccessPercent = score::kWinPercent;
constexpr int32_t kPerfectPercent = score::kThreeStarsPercent;

// Praise of one shot, by the points it gained: "Wow" above kWowGain, "Good"
// above kGoodGain, or above kEarlyGoodGain while the level stands at
// kEarlyPercent or less.
constexpr float kWowGain = 50.f;
constexpr float kGoodGain = 25.f;
constexpr float kEarlyGoodGain = 10.f;
constexpr int32_t kEarlyPercent = 24;

// Game time from the last blast to the end panels: after a perfect shot
// (and its message, shown kPerfectMessageDelay in), after a failure, and
// while the extra-bomb button offers a video on a won level.
constexpr float kPerfectEndDelay = 4.f;
constexpr float kPerfectMessageDelay = 0.3f;
constexpr float kFailedEndDelay = 1.f;
constexpr float kOfferEndDelay = 4.f;

// Reaching the 90 % a level needs: the indicator's mark turns gold, and a
// banner shows this long (game time) with the star chime.
constexpr engine::Color kGoalReachedColour{1.f, 0.8f, 0.1f, 1.f};
constexpr float kGoalBannerTime = 2.5f;
constexpr float kGoalChimeVolume = 0.5f;

std::string LevelName(const EstadoJuego& state, const char* separator) {
    return std::to_string(state.actualWorld) + separator + std::to_string(state.actualLevel);
}

}  // namespace

void GameController::SetNumOriginalPixels(int32_t maxPixels) { score_.SetNumOriginalPixels(maxPixels); }

void GameController::SetTargetSliderValue(int32_t remainPixels) {
    const float previous = static_cast<float>(score_.targetSliderValue());
    if (!score_.Record(remainPixels)) {
        // A ground without opaque pixels is refused when the level is loaded;
        // this only guards the division.
        engine::Log::Error("destroyed share asked before the ground reported any opaque pixel");
        return;
    }
    const int32_t targetSliderValue = score_.targetSliderValue();
    fields_.actualEvaluateShotCoroutine = Run(EvaluateShot(previous));
    Run(IncreaseActualPercent(previous));
    if (previous < static_cast<float>(kSuccessPercent) && targetSliderValue >= kSuccessPercent &&
        targetSliderValue < kPerfectPercent)
        Run(MarkGoalReached());
}

engine::Sequence GameController::EvaluateShot(float previousSliderValue) {
    // Stop the evaluation started two calls ago; the previous one runs on.
    fields_.prevEvaluateShotCoroutine.Stop();
    fields_.prevEvaluateShotCoroutine = fields_.actualEvaluateShotCoroutine;
    fields_.previousSliderValues.push_back(previousSliderValue);

    co_await engine::Wait::Seconds(kEvaluationDelay);

    const int32_t t = score_.targetSliderValue();
    if (t >= kPerfectPercent) {
        fields_.previousSliderValues.clear();  // the level end shows the perfect message instead
        co_return;
    }
    if (fields_.previousSliderValues.empty()) co_return;
    const float gain = static_cast<float>(t) - fields_.previousSliderValues[0];
    const bool praising = ActiveInHierarchy(wowGO) || ActiveInHierarchy(goodGO);
    if (gain > kWowGain) {
        if (!praising) PlaySfx(wowSfx, 1.f);
        SetActive(wowGO, true);
    } else if (gain > kGoodGain || (t <= kEarlyPercent && gain > kEarlyGoodGain)) {
        if (!praising) PlaySfx(goodSfx, 0.5f);
        SetActive(goodGO, true);
    }
    co_await engine::Wait::Seconds(kPraiseTime);

    SetActive(wowGO, false);
    SetActive(goodGO, false);
    fields_.previousSliderValues.clear();
}

engine::Sequence GameController::IncreaseActualPercent(float previousSliderValue) {
    for (float i = previousSliderValue; i <= static_cast<float>(score_.targetSliderValue()); i += 1.f) {
        engine::ui::Text* label = fields_.actualPercentageText.Get();
        if (label) {
            label->SetText(std::to_string(static_cast<int32_t>(i)) + "%");
            label->transform().SetLocalScale(label->transform().localScale() +
                                             engine::Vec3{kLabelGrowth, kLabelGrowth, kLabelGrowth});
        }
        co_await engine::Wait::ScaledFrame();
        if ((label = fields_.actualPercentageText.Get())) {
            label->transform().SetLocalScale(label->transform().localScale() -
                                             engine::Vec3{kLabelGrowth, kLabelGrowth, kLabelGrowth});
        }
    }
    if (engine::ui::Text* label = fields_.actualPercentageText.Get())
        label->SetText(std::to_string(score_.targetSliderValue()) + "%");
    if (score_.AllDestroyed()) Run(FinishedLevel());
}

engine::Sequence GameController::FinishedLevel() {
    if (fields_.isLevelFinished) co_return;
    fields_.isLevelFinished = true;
    ShowReloading(false);

    switch (level_end::LastSecondsOf(score_, offer_)) {
        case level_end::LastSeconds::Perfect:
            co_await engine::Wait::Seconds(kPerfectMessageDelay);
            SetActive(perfectGO, true);
            PlaySfx(perfectSfx2, 0.6f);
            PlaySfx(perfectSfx, 1.5f);
            co_await engine::Wait::Seconds(kPerfectEndDelay);
            break;
        case level_end::LastSeconds::Failed:
            co_await engine::Wait::Seconds(kFailedEndDelay);
            break;
        case level_end::LastSeconds::LastChance:
            // The last seconds in which a video can still buy one more bomb.
            if (engine::GameObject* extra = extraBombButton.Get()) {
                if (auto* button = extra->GetComponent<engine::ui::Button>()) button->SetInteractable(true);
                if (auto* effect = extra->GetComponent<TweenyController>()) effect->SetEnabled(true);
            }
            co_await engine::Wait::Seconds(kOfferEndDelay);
            // A video asked for in these seconds decides the outcome: the panel
            // waits for its answer, however long the player watches.
            while (offer_.extraBombRequested()) co_await engine::Wait::RealFrame();
            break;
    }

    if (!offer_.TakeEndWithoutPanel()) {
        SetTimeScale(0.f);
        SetFinishPanelsTexts();
        EstadoJuego* state = EstadoJuego::estadoJuego();
        // A hole carved during the wait counts: the outcome is read once, now.
        switch (level_end::PanelOf(score_, offer_)) {
            case level_end::Panel::Success:
                fields_.activeNextLevelButton = state && state->CheckAndSetNextLevel();
                Run(SetFinishScores());
                SetScoreBombs();
                if (state) Analytics::Of(runtime()).Record("Z Level Success " + LevelName(*state, " - "));
                SetActive(levelSuccessPanel, true);
                CheckLaunchReview();
                break;
            case level_end::Panel::Failed:
                if (state) Analytics::Of(runtime()).Record("Z Level Failed " + LevelName(*state, " - "));
                SetActive(levelFailedPanel, true);
                break;
            case level_end::Panel::Offer:
                SetActive(menuExtraBomb, true);
                break;
        }
        if (state) state->EndLevel();
    }
}

engine::Sequence GameController::MarkGoalReached() {
    if (engine::ui::Image* mark = goalMark.Get()) mark->SetColor(kGoalReachedColour);
    SetActive(goalBanner, true);
    PlaySfx(starSfx, kGoalChimeVolume);
    co_await engine::Wait::Seconds(kGoalBannerTime);
    SetActive(goalBanner, false);
}

void GameController::SetFinishPanelsTexts() {
    engine::GameObject* panel = (score_.Wins() ? levelSuccessPanel : levelFailedPanel).Get();
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!panel || !state) return;
    // The daily level is named by its day.
    const bool daily = state->actualLevel == kDailyLevelNumber && !state->dailyDay.empty();
    if (auto* title = panel->GetComponentInChildren<engine::ui::Text>(true))
        title->SetText(daily ? state->dailyDay : LevelName(*state, "-"));
    // The failure panel's first bilingual text says how close the player came.
    if (panel == levelFailedPanel.Get()) {
        if (auto* line = panel->GetComponentInChildren<MultiLangTextController>(true)) {
            const FailureMessage message = FailureMessageFor(score_.targetSliderValue());
            line->UpdateMLTexts(message.spanish, message.english);
        }
        if (engine::ui::Text* reached = failedPercentageText.Get())
            reached->SetText(std::to_string(score_.targetSliderValue()) + "%");
    }
}

void GameController::CheckLaunchReview() {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) return;
    if (state->actualWorld >= 2 && state->numLevelsLaunchReview % 3 == 1) {
        if (InAppReviewController* review = inAppReviewController.Get()) review->LaunchReview();
    }
    state->CountLevelWonForReview();
}

void GameController::RestartLevel() {
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->AskLevelRestart();
    ChangeScene(runtime().scenes().activeSceneName());
}

void GameController::LevelSelection() { ChangeScene(scene_names::kLevelSelection); }

void GameController::NextLevel() {
    PlayMenuButton();
    SetTimeScale(1.f);
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->MoveToNextLevel();
    RestartLevel();
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->CancelLevelRestart();  // a new level
}

}  // namespace zb
