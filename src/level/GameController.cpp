#include "level/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace zb {

engine::Ref<GameController> GameController::instance_;

GameController::GameController()
    : bombScales(std::begin(kDefaultBombScales), std::end(kDefaultBombScales)) {}

GameController* GameController::instance() { return instance_.Get(); }

void GameController::Awake() { instance_.Reset(this); }

engine::SequenceHandle GameController::Run(engine::Sequence sequence) {
    if (!gameObject().activeInHierarchy()) return {};
    return StartSequence(std::move(sequence));
}

void GameController::SetTimeScale(float scale) { runtime().time().timeScale = scale; }

}  // namespace zb
