/*
 * Holds the controller's registration and the small helpers its other methods lean on: starting
 * sequences, sounds, the time scale, and a bomb's hooked or queued state. Awake publishes the
 * instance and the level link, so code that reaches the level through either must run after it.
 */
#include "level/GameController.h"

#include "bombs/Bomb.h"
#include "bombs/BombTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider.h"
#include "support/SoundManager.h"

namespace zb {

engine::Ref<GameController> GameController::instance_;

GameController::GameController() = default;

GameController* GameController::instance() { return instance_.Get(); }

void GameController::Awake() {
    instance_.Reset(this);
    LevelLink::Register(*this, *this);
}

// With the object inactive the sequence is dropped unstarted, so none of its steps run, not even
// the first.
engine::SequenceHandle GameController::Run(engine::Sequence sequence) {
    if (!gameObject().activeInHierarchy()) return {};
    return StartSequence(std::move(sequence));
}

void GameController::PlaySfx(const Clip& clip, float volume) { SoundManager::PlaySfx(clip, volume); }

void GameController::PlayMenuButton() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(0.7f);
}

void GameController::ClickButton() { PlayMenuButton(); }

void GameController::SetTimeScale(float scale) { runtime().time().timeScale = scale; }

// On the hook a bomb is launchable and has a large touch area; back in the
// queue it is inert with a small collider.
void GameController::SetBombOnHook(engine::GameObject& bomb, bool onHook) {
    if (Bomb* behaviour = bomb.GetComponent<Bomb>()) behaviour->SetEnabled(onHook);
    if (auto* collider = bomb.GetComponent<engine::CircleCollider>())
        collider->SetRadius(onHook ? tuning::kBombHookColliderRadius : tuning::kBombQueueColliderRadius);
}

const engine::Template* GameController::BombTemplateNamed(const std::string& name) const {
    // The first match wins, and the pointer leads into bombsPrefabs itself, so it holds only while
    // that vector is left unchanged.
    for (const engine::Template& t : bombsPrefabs) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

void GameController::ChangeScene(const std::string& name) {
    PlayMenuButton();
    // The scale belongs to the runtime's clock, not to this scene, so it returns to normal before
    // leaving.
    SetTimeScale(1.f);
    runtime().scenes().LoadScene(name);
}

}  // namespace zb
