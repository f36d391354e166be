// The success panel, animated while the game is frozen: the score counts
// up, each bomb not spent shows as an icon and bursts for a bonus, the result
// is stored, the stars light up and the buttons appear. Every wait here is
// in unscaled time, since the time scale is 0 while the panel shows.

#include <string>
#include <vector>

#include "bombs/BombKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "level/GameController.h"
#include "level/ObjectSwitches.h"
#include "state/EstadoJuego.h"
#include "state/ScoreThresholds.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

constexpr int32_t kBonusPerBomb = LevelScore::kBonusPerBomb;
constexpr int32_t kCountUpStep = 1001;
// Text ranks count from 0 over the whole panel, so a text added ahead of these in the hierarchy
// shifts both.
constexpr size_t kScoreTextRank = 3;
constexpr size_t kBestScoreTextRank = 5;
// An index among the panel's direct children, not a text rank.
constexpr size_t kThreeStarsDecoration = 5;
constexpr float kBurstInterval = 0.5f;
constexpr float kStarInterval = 0.4f;
constexpr float kButtonDelay = 0.4f;
constexpr float kBubbleFadeTime = 0.8f;

// The panel's text of the given rank among all its texts, inactive ones
// included, in hierarchy order; nullptr (logged) when the panel has fewer.
engine::ui::Text* PanelText(const GameController::ObjectRef& panel, size_t rank) {
    const engine::GameObject* p = panel.Get();
    if (!p) return nullptr;
    const std::vector<engine::ui::Text*> texts = p->GetComponentsInChildren<engine::ui::Text>(true);
    if (rank < texts.size()) return texts[rank];
    engine::Log::Warning("the success panel has no text of rank " + std::to_string(rank));
    return nullptr;
}

void ShowNumber(const GameController::ObjectRef& panel, size_t rank, int32_t value) {
    if (engine::ui::Text* text = PanelText(panel, rank)) text->SetText(std::to_string(value));
}

}  // namespace

// First stage of a chain in which each sequence starts the next as its last step: count-up,
// bursts, stars, buttons. Run it once per won level, since every run adds the spare-bomb bonus to
// the score again.
engine::Sequence GameController::SetFinishScores() {
    // Taken before the bonus is added, so the count-up stops at the base score and the bursts
    // supply the rest. At 95 % with two bombs left this holds 95000, while the score handed to the
    // state is 105000.
    fields_.levelScoreFake = score_.levelScore();
    score_.AddSpareBombs(static_cast<int32_t>(levelBombs.size()));
    const int32_t levelScore = score_.levelScore();
    // The full score is handed over before the first wait, so the stored result does not depend on
    // the animation reaching its end.
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) {
        fields_.previousHighScore = state->SuccessLevelAndGetPreviousHighScore(score_.targetSliderValue(), levelScore);
    }
    ShowNumber(levelSuccessPanel, kBestScoreTextRank, fields_.previousHighScore);

    // One step per frame: 95000 is counted as 0, 1001, up to 94094 over 95 frames; the next value,
    // 95095, is past it, so the exact score is written instead.
    for (int32_t i = 0;; i += kCountUpStep) {
        if (i > fields_.levelScoreFake) {
            ShowNumber(levelSuccessPanel, kScoreTextRank, fields_.levelScoreFake);
            Run(ExplodeScoreBombs());
            co_return;
        }
        ShowNumber(levelSuccessPanel, kScoreTextRank, i);
        co_await engine::Wait::RealFrame();
    }
}

// Fills the container that ExplodeScoreBombs later empties, so it has to run before the bursts
// begin.
void GameController::SetScoreBombs() {
    engine::GameObject* container = remainingBombsContainer.Get();
    if (!container) return;
    for (const ObjectRef& bomb : levelBombs) {
        if (!bomb) continue;
        engine::InstantiateParams params;
        params.parent = container;
        params.keepTemplateLocalPlacement = true;
        // The bomb object's name decides its kind, and the kind its icon; renaming bomb objects
        // affects this lookup.
        runtime().Instantiate(scoreBombs[IndexOf(KindOfBomb(bomb->name()))], params);
    }
}

engine::Sequence GameController::ExplodeScoreBombs() {
    engine::GameObject* container = remainingBombsContainer.Get();
    if (container) {
        // Switched off before the first icon is hidden, so that the grid does not rearrange the
        // remaining icons between bursts.
        if (auto* grid = container->GetComponent<engine::ui::GridLayout>()) grid->SetEnabled(false);
    }
    co_await engine::Wait::RealSeconds(kBurstInterval);

    std::vector<ObjectRef> icons;
    // Looked up again because the container may have gone during the wait.
    if ((container = remainingBombsContainer.Get())) {
        // Held as weak references: the loop below waits between icons, and one destroyed meanwhile
        // is then skipped.
        for (engine::GameObject* child : container->children()) icons.emplace_back(child);
    }
    for (const ObjectRef& iconRef : icons) {
        engine::GameObject* icon = iconRef.Get();
        if (!icon) continue;
        PlaySfx(wooHoo, 0.4f);
        PlaySfx(explosionSfx, 0.3f);
        engine::InstantiateParams burst;
        // The burst goes under the container's parent, beside the container rather than among the
        // icons, at the place of the icon's first child if it has one.
        burst.parent = icon->parent() ? icon->parent()->parent() : nullptr;
        const engine::GameObject* anchor = icon->GetChild(0) ? icon->GetChild(0) : icon;
        burst.position = anchor->transform().position();
        runtime().Instantiate(scoreBombExplosion, burst);
        icon->SetActive(false);
        // Each burst adds its bonus to the displayed number only; two icons take 95000 to 100000
        // and then 105000. The real score already includes it.
        fields_.levelScoreFake += kBonusPerBomb;
        ShowNumber(levelSuccessPanel, kScoreTextRank, fields_.levelScoreFake);
        co_await engine::Wait::RealSeconds(kBurstInterval);
    }

    // Compared with the best score from before this win; an equal score leaves the old number and
    // its animator alone.
    if (score_.levelScore() > fields_.previousHighScore) {
        ShowNumber(levelSuccessPanel, kBestScoreTextRank, score_.levelScore());
        if (engine::ui::Text* best = PanelText(levelSuccessPanel, kBestScoreTextRank)) {
            if (auto* animator = best->gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(true);
        }
    }
    Run(SetStars());
}

engine::Sequence GameController::SetStars() {
    // The stars are the container's children 2, 5 and 8, first star first.
    size_t i = 2;
    for (const int32_t limit : score::kStarPercents) {
        engine::GameObject* star = starsContainer ? starsContainer->GetChild(i) : nullptr;
        // Stars below the limit are switched off explicitly, whatever state the scene gave them.
        const bool lit = score_.targetSliderValue() >= limit;
        if (star) star->SetActive(lit);
        if (lit) PlaySfx(starSfx, 0.4f);
        // Waits for unlit stars too, so the buttons appear after the same delay whatever the
        // result.
        co_await engine::Wait::RealSeconds(kStarInterval);
        i += 3;
    }
    engine::GameObject* thirdStar = starsContainer ? starsContainer->GetChild(8) : nullptr;
    if (engine::GameObject* panel = levelSuccessPanel.Get()) {
        if (engine::GameObject* decoration = panel->GetChild(kThreeStarsDecoration)) {
            // Follows the third star as it really shows, so a missing star or a hidden container
            // also hides the decoration.
            decoration->SetActive(thirdStar && thirdStar->activeInHierarchy());
        }
    }
    Run(ActiveButtonsOnSuccessPanel());
}

engine::Sequence GameController::ActiveButtonsOnSuccessPanel() {
    for (const ObjectRef* button : {&selectLevelButton, &restartLevelButton}) {
        if (engine::GameObject* b = button->Get()) {
            b->SetActive(true);
            FadeInBubble(*b);
        }
    }
    co_await engine::Wait::RealSeconds(kButtonDelay);
    // When the flag is false the button is left as the scene set it, and the sequence ends here.
    if (fields_.activeNextLevelButton) {
        if (engine::GameObject* next = nextLevelButton.Get()) {
            next->SetActive(true);
            FadeInBubble(*next);
        }
    }
}

// Starts up to three fades that run side by side, one for the first sprite, text and outline found
// under the button; a part it lacks is skipped.
void GameController::FadeInBubble(engine::GameObject& go) {
    if (auto* sprite = go.GetComponentInChildren<engine::SpriteRenderer>()) {
        Run(TweenyController::FadeToSRFromCode(*sprite, 1.f, kBubbleFadeTime));
    }
    if (auto* text = go.GetComponentInChildren<engine::ui::Text>()) {
        Run(TweenyController::FadeToTFromCode(*text, 1.f, kBubbleFadeTime));
    }
    if (auto* outline = go.GetComponentInChildren<engine::ui::TextOutline>()) {
        Run(TweenyController::FadeToOFromCode(*outline, 1.f, kBubbleFadeTime));
    }
}

}  // namespace zb
