#include "level/autoplay/ShotPlayer.h"

#include "bombs/Bomb.h"
#include "bombs/ExtraBomb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CircleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"

namespace zb {

namespace {

// Real seconds the player waits for a bomb on the hook before giving up
// (the loading overlay and the queue take about three).
constexpr double kBombWaitTimeout = 30.0;

// The bomb hanging on the hook and ready for a press, or nullptr.
Bomb* HookedBomb(const GameController& controller, const engine::Runtime& runtime) {
    if (!controller.isBombOnTheHook || controller.isLevelFinished || controller.levelBombs.empty()) return nullptr;
    if (runtime.time().timeScale != 1.f) return nullptr;
    engine::GameObject* first = controller.levelBombs.front().Get();
    Bomb* bomb = first ? first->GetComponent<Bomb>() : nullptr;
    if (!bomb || !bomb->enabled() || !first->activeInHierarchy() || bomb->launched || bomb->isPressed) return nullptr;
    return bomb;
}

bool ActiveInHierarchy(const GameController::ObjectRef& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

}  // namespace

ShotPlayer::ShotPlayer(std::vector<PullCandidate> shots) : shots_(std::move(shots)) {}

void ShotPlayer::Stop(std::string problem) {
    if (!problem.empty()) engine::Log::Warning("autoplay: " + problem);
    problem_ = std::move(problem);
    state_ = State::Finished;
}

void ShotPlayer::Announce(ShotMoment moment) {
    if (onMoment) onMoment(moment);
}

void ShotPlayer::AfterFrame(engine::Runtime& runtime) {
    if (state_ == State::Finished) return;
    GameController* controller = GameController::instance();
    if (controller) {
        percent_ = controller->GetTargetSliderValue();
        if (controller->isLevelFinished && !levelEnded_) {
            levelEnded_ = true;
            if (state_ == State::Flying) ++shotsFired_;  // the shot that ended it
            Announce(ShotMoment::LevelEnded);
            Stop("");
            return;
        }
    }
    switch (state_) {
    case State::WaitingForBomb:
        WaitForBomb(runtime);
        break;
    case State::Pressing:
    case State::Dragging:
        Drag(runtime);
        break;
    case State::Flying:
        Fly(runtime);
        break;
    case State::Finished:
        break;
    }
}

void ShotPlayer::WaitForBomb(engine::Runtime& runtime) {
    engine::Input& input = runtime.input();
    if (waitStartedAt_ < 0.0) waitStartedAt_ = runtime.time().unscaledTime;
    if (guidePressed_) {
        // Second half of the tap on the guide's button.
        input.InjectPointerUp(pressPoint_);
        guidePressed_ = false;
        return;
    }
    GameController* controller = GameController::instance();
    if (!controller) {
        if (runtime.time().unscaledTime - waitStartedAt_ > kBombWaitTimeout) Stop("no level scene came up");
        return;
    }
    if (ActiveInHierarchy(controller->guidePanel)) {
        const engine::ui::Button* button = controller->guidePanel->GetComponentInChildren<engine::ui::Button>();
        const engine::ui::RectTransform* rect = button ? engine::ui::RectTransform::Of(button->gameObject()) : nullptr;
        if (rect && rect->placement().valid && button->interactable()) {
            pressPoint_ = rect->placement().screenBounds.Center();
            input.InjectPointerDown(pressPoint_);
            guidePressed_ = true;
        }
        return;
    }
    Bomb* bomb = HookedBomb(*controller, runtime);
    if (!bomb) {
        if (runtime.time().unscaledTime - waitStartedAt_ > kBombWaitTimeout) Stop("no bomb came onto the hook");
        return;
    }
    if (levelBombs_ == 0) levelBombs_ = static_cast<int32_t>(controller->levelBombs.size());
    // Counted when a bomb is ready: a capture hands its bombs over before
    // the next bomb reaches the hook.
    bombsWon_ = 0;
    for (const ExtraBomb* extra : runtime.FindObjectsOfType<ExtraBomb>(true)) {
        if (extra->captured) bombsWon_ += extra->numGiftBombs;
    }
    if (static_cast<size_t>(shotsFired_) >= shots_.size()) {
        Stop("");
        return;
    }
    const engine::Camera* camera = engine::Camera::Main(runtime);
    const engine::GameObject* hook = controller->hook.Get();
    if (!camera || !hook) {
        Stop("the level scene has no main camera or no hook");
        return;
    }
    const engine::Vec2 hookPoint = hook->transform().position().xy();
    bomb_.Reset(bomb);
    pressPoint_ = camera->WorldToScreen(bomb->transform().position().xy());
    pullPoint_ = camera->WorldToScreen(FingerPoint(hookPoint, bomb->maxDragDistance, shots_[static_cast<size_t>(shotsFired_)]));
    input.InjectPointerDown(pressPoint_);
    frame_ = 0;
    state_ = State::Pressing;
}

void ShotPlayer::Drag(engine::Runtime& runtime) {
    engine::Input& input = runtime.input();
    Bomb* bomb = bomb_.Get();
    if (!bomb) {
        Stop("the bomb went away while being pulled");
        return;
    }
    if (state_ == State::Pressing) {
        if (!bomb->isPressed) {
            input.InjectPointerUp(pressPoint_);
            Stop("the hooked bomb did not take the press");
            return;
        }
        state_ = State::Dragging;
    }
    ++frame_;
    if (frame_ <= kDragFrames) {
        const float t = static_cast<float>(frame_) / static_cast<float>(kDragFrames);
        input.InjectPointerMove(engine::Vec2::Lerp(pressPoint_, pullPoint_, t));
        return;
    }
    if (frame_ <= kDragFrames + kHoldFrames) return;
    Announce(ShotMoment::Aiming);
    input.InjectPointerUp(pullPoint_);
    releasedAt_ = runtime.time().time;
    blastFrames_ = -1;
    state_ = State::Flying;
}

void ShotPlayer::Fly(engine::Runtime& runtime) {
    Bomb* bomb = bomb_.Get();
    if (!bomb) {
        // Removed by the level after its explosion: the shot is counted.
        ++shotsFired_;
        waitStartedAt_ = runtime.time().unscaledTime;
        state_ = State::WaitingForBomb;
        return;
    }
    if (blastFrames_ < 0 && bomb->lastSpawnedExplosion) blastFrames_ = 0;
    if (blastFrames_ >= 0 && blastFrames_++ == kBlastMomentDelay) Announce(ShotMoment::Blast);
    if (runtime.time().time - releasedAt_ > kShotTimeout) Stop("a shot did not end in time");
}

}  // namespace zb
