// Level start, the loading overlay, the destroy indicator, the aiming arrow,
// the pause menu, the guide pages and the level-start video pacing.

#include <cmath>
#include <optional>
#include <string>

#include "bombs/Bomb.h"
#include "bombs/LevelContent.h"
#include "bombs/LevelGround.h"
#include "bombs/SceneTags.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "level/GuidePages.h"
#include "level/ObjectSwitches.h"
#include "services/Analytics.h"
#include "services/RewardNotifications.h"
#include "state/EstadoJuego.h"
#include "state/GuidesSeen.h"
#include "state/LevelTemplates.h"
#include "support/BackLayers.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

constexpr float kLevelMusicVolume = 0.04f;
constexpr float kGuideDelay = 0.3f;
constexpr float kSliderSpeed = 60.f;  // percentage points per second
constexpr float kArrowUnitsPerWorldUnit = 70.f;
constexpr engine::Color kSoftPullColour{1.f, 0.95f, 0.55f, 1.f};
constexpr engine::Color kFullPullColour{0.95f, 0.3f, 0.1f, 1.f};
// The loading overlay: shown this long (real time), then faded out over kLoadingFadeTime.
constexpr float kLoadingShowTime = 1.5f;
constexpr float kLoadingFadeTime = 1.f;
// How fast the bombs go to their slots when the level starts, world units per second.
constexpr float kFirstQueueSpeed = 15.f;

// Levels 1 to 4 of world 1 teach the game: a new player sees no level-start video there.
bool SparesLevelStartVideo(int32_t world, int32_t level) { return world == 1 && level >= 1 && level <= 4; }

// Fades a graphic's alpha to `target` over `seconds` of unscaled time.
engine::Sequence FadeGraphic(engine::Ref<engine::ui::Graphic> graphic, float target, float seconds) {
    engine::ui::Graphic* g = graphic.Get();
    if (!g) co_return;
    const float from = g->color().a;
    for (float t = 0.f; t < 1.f;) {
        g = graphic.Get();
        if (!g) co_return;
        engine::Color c = g->color();
        c.a = engine::math::Lerp(from, target, t);
        g->SetColor(c);
        co_await engine::Wait::NextFrame();
        t += g->runtime().time().unscaledDeltaTime / seconds;
    }
    if ((g = graphic.Get())) {
        engine::Color c = g->color();
        c.a = target;
        g->SetColor(c);
    }
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameController::Start() {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) {
        engine::Log::Error("level scene started without a game state: no level to place");
        return;
    }
    const bool restarted = state->CountLevelStart();

    NotificationCenter& hub = NotificationCenter::DefaultCenter();
    hub.AddObserver(*this, notify::kGetExtraBomb);
    hub.AddObserver(*this, notify::kInitialShow);
    hub.AddObserver(*this, notify::kRewardNotEarned);

    // The pacing counts every start, but a video never comes right before a
    // guide page or on a restart the player asked for: it would stand
    // between the player and what they came back to try.
    if (state->shadowAmount <= 0 && !SparesLevelStartVideo(state->actualWorld, state->actualLevel) && !restarted &&
        !GuidePageOf(state->actualWorld, state->actualLevel)) {
        hub.PostNotification(*this, notify::kRewardRequest, std::string(notify::kInitialShow));
    }

    if (SoundManager* sound = SoundManager::soundManager()) Run(sound->ChangeMusic(false, kLevelMusicVolume));

    // Only one touch ever drives the pointer (the input layer merges the
    // mouse and the first touch), so there is no multi-touch to turn off.

    LoadLevel();

    if (engine::ui::Slider* slider = destroyIndicator.Get()) {
        fields_.actualPercentageText.Reset(slider->gameObject().GetComponentInChildren<engine::ui::Text>(true));
    }
    fields_.hook.Reset(runtime().FindWithTag(tags::kHook));
    if (engine::GameObject* a = arrow.Get()) {
        fields_.arrowRT.Reset(a->GetComponentInChildren<engine::ui::RectTransform>(true));
        if (engine::GameObject* h = fields_.hook.Get()) a->transform().SetPosition(h->transform().position());
    }
    SetSlider();
    if (!unplayableReason_) Invoke([this] { CheckGuide(); }, kGuideDelay);

    // The back key reaches the level when nothing above it (an overlay) takes it.
    const engine::Ref<GameController> self(this);
    runtime().System<engine::ui::BackStack>().Add(gameObject(), back_layers::kScreen, nullptr, [self] {
        GameController* controller = self.Get();
        if (!controller) return;
        if (controller->unplayableReason_) {
            controller->LevelSelection();  // the only way on from a level that cannot be played
        } else if (controller->PauseMenuAllowed()) {
            controller->MenuPanel();
        }
    });
}

void GameController::LoadLevel() {
    if (engine::ui::Slider* slider = destroyIndicator.Get()) slider->SetValue(0.f);

    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) return;
    const engine::Template* level = state->GetLevel(state->actualWorld, state->actualLevel);
    if (!level) {
        const std::string name = std::to_string(state->actualWorld) + "-" + std::to_string(state->actualLevel);
        const std::optional<std::string> refused =
            LevelTemplates::Of(runtime()).RefusalOf(state->actualWorld, state->actualLevel);
        ShowUnplayable(refused ? "level " + name + " cannot be played: " + *refused
                               : "there is no level " + name);
        return;
    }
    // The bomb list is read from the template itself, not from the placed copy.
    // A level that cannot be played (a broken record, a ground that is
    // missing or has no opaque pixel to destroy) is left out whole.
    std::string problem;
    const std::optional<LevelContent> content = ParseLevelContent(level->fields, problem);
    if (!content || !LoadLevelGround(*content, runtime(), problem)) {
        ShowUnplayable("level template " + level->name + " cannot be played: " + problem);
        return;
    }

    engine::InstantiateParams placement;
    placement.parent = levelsContainer.Get();
    placement.keepTemplateLocalPlacement = true;
    runtime().Instantiate(*level, placement);

    engine::GameObject* hookSlot = bombPositions.empty() ? nullptr : bombPositions[0].Get();
    for (const std::string& bombName : content->levelBombs) {
        const engine::Template* bombTemplate = BombTemplateNamed(bombName);
        if (!bombTemplate) {
            engine::Log::Error("level template " + level->name + " names an unknown bomb '" + bombName + "'");
            continue;
        }
        engine::InstantiateParams at;
        at.parent = baseGame.Get();
        if (hookSlot) at.position = hookSlot->transform().position();
        at.rotation = 0.f;
        queue_.Append(ObjectRef(&runtime().Instantiate(*bombTemplate, at)));
    }

    PlaySfx(woosh, 1.f);
    Run(SetUI());
}

void GameController::ShowUnplayable(std::string reason) {
    engine::Log::Error(reason);
    unplayableReason_ = std::move(reason);
    // Nothing is loading any more: the overlay goes, and the panel says so.
    if (engine::ui::Image* backdrop = panelFadeLoad.Get()) {
        if (engine::GameObject* overlay = backdrop->gameObject().parent()) overlay->SetActive(false);
    }
    SetActive(unplayablePanel, true);
}

engine::Sequence GameController::SetUI() {
    SetActive(menuPanel, false);
    SetActive(menuExtraBomb, false);
    SetActive(levelSuccessPanel, false);
    SetActive(levelFailedPanel, false);

    co_await engine::Wait::RealSeconds(kLoadingShowTime);

    engine::GameObject* overlay = panelFadeLoad ? panelFadeLoad->gameObject().parent() : nullptr;
    if (overlay) {
        if (engine::GameObject* title = overlay->GetChild(2)) title->SetActive(false);
    }
    Run(FadeGraphic(engine::Ref<engine::ui::Graphic>(panelFadeLoad.Get()), 0.f, kLoadingFadeTime));
    Run(FadeGraphic(engine::Ref<engine::ui::Graphic>(rotuloFadeLoad.Get()), 0.f, kLoadingFadeTime));

    co_await engine::Wait::RealSeconds(kLoadingFadeTime);

    if (overlay && panelFadeLoad) overlay->SetActive(false);
    Run(SetBombs(kFirstQueueSpeed));
}

// ---------------------------------------------------------------- destroy indicator

void GameController::SetSlider() {
    fields_.sliderColorKey = {
        {{1.f, 0.f, 0.f, 1.f}, 0.f},
        {{1.f, 0.92156863f, 0.015686275f, 1.f}, 0.7f},
        {{0.f, 1.f, 0.f, 1.f}, 1.f},
    };
    fields_.sliderAlphaKey = {{1.f, 0.f}, {1.f, 1.f}};
    fields_.sliderGradient.SetKeys(fields_.sliderColorKey, fields_.sliderAlphaKey);
    if (engine::ui::Slider* slider = destroyIndicator.Get()) fields_.sliderImage.Reset(slider->fillImage());
    ColourSliderFill();
}

void GameController::ColourSliderFill() {
    engine::ui::Slider* slider = destroyIndicator.Get();
    engine::ui::Image* fill = fields_.sliderImage.Get();
    if (slider && fill) fill->SetColor(fields_.sliderGradient.Evaluate(slider->normalizedValue()));
}

void GameController::UpdateSlider() {
    const float step = kSliderSpeed * runtime().time().deltaTime;
    fields_.currentSliderValue =
        engine::math::MoveTowards(fields_.currentSliderValue, static_cast<float>(score_.targetSliderValue()), step);
    if (engine::ui::Slider* slider = destroyIndicator.Get()) slider->SetValue(fields_.currentSliderValue);
    ColourSliderFill();
}

// ---------------------------------------------------------------- frame tick

void GameController::Update() {
    if (fields_.currentSliderValue < static_cast<float>(score_.targetSliderValue())) UpdateSlider();
    if (ActiveInHierarchy(arrow)) UpdateArrow();
}

bool GameController::PauseMenuAllowed() const {
    return !unplayableReason_ && !ActiveInHierarchy(levelSuccessPanel) && !ActiveInHierarchy(levelFailedPanel) &&
           !ActiveInHierarchy(guidePanel);
}

void GameController::OnApplicationFocus(bool focused) {
    // Only opens the menu: coming back to the window leaves it open, and a
    // game already frozen (help, an end panel, the guide) stays as it is.
    if (focused || ActiveInHierarchy(menuPanel) || !PauseMenuAllowed()) return;
    if (runtime().time().timeScale == 0.f) return;
    MenuPanel();
}

// ---------------------------------------------------------------- aiming arrow

void GameController::ShowArrow(Bomb& bomb) {
    fields_.actualBomb.Reset(&bomb);
    fields_.actualBombRB.Reset(bomb.GetComponent<engine::Rigidbody2D>());
    SetActive(arrow, true);
}

void GameController::HideArrow() { SetActive(arrow, false); }

void GameController::UpdateArrow() {
    Bomb* bomb = fields_.actualBomb.Get();
    engine::GameObject* h = fields_.hook.Get();
    engine::GameObject* a = arrow.Get();
    if (!bomb || !h || !a) return;
    const engine::Transform& bombTransform = bomb->transform();
    const engine::Transform& hookTransform = h->transform();

    const float distanceBombToHook = (hookTransform.position() - bombTransform.position()).Length();
    if (engine::ui::RectTransform* rect = fields_.arrowRT.Get()) {
        rect->SetSizeKeepingAnchors({rect->size().x, distanceBombToHook * kArrowUnitsPerWorldUnit});
    }
    const float xBombToHookDiff = bombTransform.localPosition().x - hookTransform.localPosition().x;
    const float yBombToHookDiff = bombTransform.localPosition().y - hookTransform.localPosition().y;
    constexpr double kPi = 3.141592653589793;
    // The arrow points up at angle 0: a quarter turn from the pull's direction.
    const double arrowRotationAngle =
        std::atan2(static_cast<double>(yBombToHookDiff), static_cast<double>(xBombToHookDiff)) * 180.0 / kPi + 90.0;
    a->transform().SetRotation(static_cast<float>(arrowRotationAngle));

    // The pull's strength in the arrow's colour too: pale yellow for a soft
    // pull, deep orange-red at the longest the launcher allows.
    if (auto* picture = a->GetComponent<engine::ui::Image>(); picture && bomb->maxDragDistance > 0.f) {
        const float strength = engine::math::Clamp01(distanceBombToHook / bomb->maxDragDistance);
        engine::Color tint = engine::Color::Lerp(kSoftPullColour, kFullPullColour, strength);
        tint.a = picture->color().a;
        picture->SetColor(tint);
    }
}

// ---------------------------------------------------------------- menus and guide

void GameController::MenuPanel() {
    if (ActiveInHierarchy(menuExtraBomb)) return;
    PlayMenuButton();
    if (ActiveInHierarchy(menuPanel)) {
        SetTimeScale(1.f);
        SetActive(menuPanel, false);
    } else {
        SetTimeScale(0.f);
        SetActive(menuPanel, true);
    }
}

void GameController::CheckGuide() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) return;
    const std::optional<GuidePage> shown = GuidePageOf(state->actualWorld, state->actualLevel);
    engine::GameObject* guide = guidePanel.Get();
    if (!shown || !guide) return;
    // Once per level: a replay goes straight to play ("How to play" still shows every page).
    const bool canKeep = runtime().app().dataFolderUsable();
    GuidesSeen seen = canKeep ? GuidesSeen::Load(runtime().app().persistentDataPath()) : GuidesSeen{};
    if (seen.Contains(state->actualWorld, state->actualLevel)) return;
    seen.levels.insert({state->actualWorld, state->actualLevel});
    if (canKeep) seen.Save(runtime().app().persistentDataPath());
    if (engine::GameObject* pages = guide->GetChild(0)) {
        if (engine::GameObject* page = pages->GetChild(static_cast<size_t>(*shown))) page->SetActive(true);
    }
    guide->SetActive(true);
    SetTimeScale(0.f);
}

void GameController::ResetTimeScale() {
    if (!ActiveInHierarchy(helpPanel)) SetTimeScale(1.f);
}

// ---------------------------------------------------------------- level-start video

void GameController::InitialShow() {
    Analytics::Of(runtime()).Record("Initial Mostrado");
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->RestartVideoPacing();
}

void GameController::InitialShow(const Notification&) { InitialShow(); }

}  // namespace zb
