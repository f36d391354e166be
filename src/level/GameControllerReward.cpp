// The extra-bomb reward: the player asks for a video (the extra-bomb button
// or the offer after a failed level end), and once its reward has been
// earned a roulette picks one more bomb, which grows out of the roulette and
// flies to the hook at the head of the queue.

#include <string>

#include "bombs/BombKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"
#include "level/ObjectSwitches.h"
#include "services/Analytics.h"
#include "services/RewardNotifications.h"
#include "state/EstadoJuego.h"
#include "support/NotificationCenter.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

constexpr float kAwardedBombSpeed = 5.f;
constexpr float kGrowSpeed = 300.f;
constexpr float kShrinkSpeed = 90.f;

// Where a roulette on the interface stands in the world.
engine::Vec3 WorldPositionOf(engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    const engine::Camera* camera = engine::Camera::Main();
    if (!rect || !camera) return object.transform().position();
    return engine::Vec3{camera->ScreenToWorld(rect->LocalToScreen({0.f, 0.f})), 0.f};
}

}  // namespace

void GameController::RequestExtraBomb() {
    if (offer_.extraBombRequested()) return;  // one video at a time
    PlayMenuButton();
    Analytics::Of(runtime()).Record("RewardBomb Clicado");
    offer_.Ask(ActiveInHierarchy(menuExtraBomb));
    SetActive(menuExtraBomb, false);
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kRewardRequest,
                                                         std::string(notify::kGetExtraBomb));
}

void GameController::NoExtraBomb() {
    PlayMenuButton();
    SetActive(menuExtraBomb, false);
    SetActive(levelFailedPanel, true);
}

void GameController::GetExtraBomb(const Notification&) { GetExtraBomb(); }

void GameController::ExtraBombNotEarned(const Notification& notification) {
    const std::string* reward = notification.DataAs<std::string>();
    if (!reward || *reward != notify::kGetExtraBomb) return;
    if (!offer_.NotEarned()) return;  // play, or the pending level end, goes on as it was
    if (fields_.isLevelFinished && levelBombs.empty()) SetActive(levelFailedPanel, true);
}

void GameController::GetExtraBomb() {
    // After the last bomb, below the winning share a later end fails
    // directly; at a won level the pending end shows no panel.
    offer_.Earned(levelBombs.empty(), score_.Wins());
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->RestartVideoPacing();
    SetTimeScale(1.f);
    if (levelBombs.empty() && score_.Wins()) {
        if (engine::GameObject* button = extraBombButton.Get()) {
            if (auto* pulse = button->GetComponent<TweenyController>()) pulse->SetEnabled(false);
        }
    }
    fields_.isLevelFinished = false;
    Run(GetExtraBombEffect());
    Analytics::Of(runtime()).Record("RewardBomb Mostrado");
}

engine::Sequence GameController::GetExtraBombEffect() {
    if (offer_.Grant()) SetActive(extraBombButton, false);
    ResetBombToQueue();

    TweenyController* roulette = extraBombEffect.Get();
    if (!roulette) {
        engine::Log::Error("GameController: no roulette to pick the extra bomb");
        co_return;
    }
    const engine::Ref<TweenyController> rouletteRef(roulette);
    roulette->gameObject().SetActive(true);
    const engine::SequenceHandle roll = roulette->StartSequence(roulette->ChangeImagesEffect());
    co_await engine::Wait::For(roll);
    roulette = rouletteRef.Get();
    if (!roulette) co_return;

    const std::shared_ptr<const engine::Sprite> result = roulette->changeImagesEffectProps.resultBomb;
    fields_.awardedBombName = result ? result->name() : std::string();
    const size_t kind = IndexOf(KindOfBomb(*fields_.awardedBombName));
    if (kind >= bombsPrefabs.size()) {
        engine::Log::Error("GameController: no bomb template for the roulette's '" + *fields_.awardedBombName + "'");
        fields_.awardedBombName.reset();
        roulette->gameObject().SetActive(false);
        co_return;
    }
    fields_.awardedBombPrefab = &bombsPrefabs[kind];

    engine::InstantiateParams params;
    params.parent = baseGame.Get();
    params.position = WorldPositionOf(roulette->gameObject());
    params.rotation = 0.f;
    params.active = true;
    engine::GameObject& bomb = runtime().Instantiate(*fields_.awardedBombPrefab, params);
    bomb.transform().SetLocalScale({fields_.firstScale.x, fields_.firstScale.y, 1.f});
    fields_.awardedBomb.Reset(&bomb);
    queue_.PutFirst(fields_.awardedBomb);

    roulette->gameObject().SetActive(false);
    PlaySfx(woosh, 1.f);
    Run(SetBombs(kAwardedBombSpeed));

    const engine::SequenceHandle grow =
        Run(TweenyController::ScaleEffectFromCode(bomb, fields_.firstScale, fields_.secondScale, kGrowSpeed, false));
    co_await engine::Wait::For(grow);
    if (engine::GameObject* awarded = fields_.awardedBomb.Get()) {
        Run(TweenyController::ScaleEffectFromCode(*awarded, fields_.secondScale, fields_.thirdScale, kShrinkSpeed,
                                                  false));
    }
}

}  // namespace zb
