#include "level/autoplay/ShotPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bombs/Bomb.h"
#include "bombs/BombTuning.h"
#include "bombs/DropPower.h"
#include "bombs/ExtraBomb.h"
#include "bombs/GroundPixels.h"
#include "bombs/GroundScript.h"
#include "bombs/MiniGreenBomb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CircleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "level/GameController.h"

namespace zb {

namespace {

// Real seconds the player waits for a bomb on the hook before giving up
// (the loading overlay and the queue take about three).
constexpr double kBombWaitTimeout = 30.0;
constexpr float kDegrees = 3.14159265358979f / 180.f;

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
        MeasureDestroyedShare(runtime, *controller);
        if (controller->isLevelFinished && !levelEnded_) {
            levelEnded_ = true;
            if (state_ == State::Flying) ++shotsFired_;  // the shot that ended it
            Announce(ShotMoment::LevelEnded);
            Stop("");
            return;
        }
    }
    switch (state_) {
        case State::WaitingForBomb: WaitForBomb(runtime); break;
        case State::Pressing:
        case State::Dragging: Drag(runtime); break;
        case State::Flying: Fly(runtime); break;
        case State::Finished: break;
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
        // Where the interface stands after this frame (a runtime that draws
        // has laid it out already; one that does not, only at the frame's input).
        if (!runtime.display()) runtime.System<engine::ui::UiSystem>().Layout();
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
    if (levelBombs_ == 0) {
        levelBombs_ = static_cast<int32_t>(controller->levelBombs.size());
        for (const auto& queued : controller->levelBombs) {
            levelPowers_.push_back(queued ? FactsOfBomb(queued->name()).power : BombPower::None);
        }
    }
    // Counted when a bomb is ready: a capture hands its bombs over before
    // the next bomb reaches the hook.
    bombsWon_ = 0;
    for (const ExtraBomb* extra : ExtraBomb::All(runtime)) {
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
    pullPoint_ =
        camera->WorldToScreen(FingerPoint(hookPoint, bomb->maxDragDistance, shots_[static_cast<size_t>(shotsFired_)]));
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
    flight_ = {};
    flightMeasured_ = false;
    dropSamples_.clear();
    if (static_cast<size_t>(shotsFired_) + 1 == shots_.size()) StartApproach();
    blastFrames_ = -1;
    nextTap_ = 0;
    tapHeld_ = false;
    steer_ = Steer::Waiting;
    state_ = State::Flying;
}

void ShotPlayer::Fly(engine::Runtime& runtime) {
    Bomb* bomb = bomb_.Get();
    const auto sinceRelease = static_cast<float>(runtime.time().time - releasedAt_);
    // A bomb that stops or loses its spin starts exploding in that frame; a
    // green bomb that split fades away instead.
    if (!flightMeasured_) {
        if (!bomb || bomb->exploding || !bomb->gameObject().activeInHierarchy()) {
            NoteLanding(bomb, sinceRelease);
        } else {
            SampleDrop(*bomb, sinceRelease);
        }
    }
    if (!bomb) {
        // Removed by the level after its explosion: the shot is counted.
        if (tapHeld_ || steer_ == Steer::Pressed || steer_ == Steer::Dragging) {
            runtime.input().InjectPointerUp(kPlayAreaPoint);
            tapHeld_ = false;
            steer_ = Steer::Done;
        }
        MeasurePendingMinis(runtime);
        ++shotsFired_;
        waitStartedAt_ = runtime.time().unscaledTime;
        state_ = State::WaitingForBomb;
        return;
    }
    PlayPower(runtime, sinceRelease);
    MeasureApproach(*bomb);
    if (blastFrames_ < 0 && bomb->lastSpawnedExplosion) blastFrames_ = 0;
    if (blastFrames_ >= 0 && blastFrames_++ == kBlastMomentDelay) Announce(ShotMoment::Blast);
    if (runtime.time().time - releasedAt_ > kShotTimeout) Stop("a shot did not end in time");
}

void ShotPlayer::PlayPower(engine::Runtime& runtime, float sinceRelease) {
    const PowerMove& move = shots_[static_cast<size_t>(shotsFired_)].power;
    engine::Input& input = runtime.input();
    if (tapHeld_) {
        input.InjectPointerUp(kPlayAreaPoint);
        tapHeld_ = false;
        return;
    }
    if (nextTap_ < move.taps.size() && sinceRelease >= move.taps[nextTap_]) {
        input.InjectPointerDown(kPlayAreaPoint);
        tapHeld_ = true;
        ++nextTap_;
        return;
    }
    if (move.steerSeconds <= 0.f) return;
    const engine::Vec2 direction =
        engine::Vec2{std::cos(move.steerDegrees * kDegrees), std::sin(move.steerDegrees * kDegrees)};
    switch (steer_) {
        case Steer::Waiting:
            if (sinceRelease >= PowerMove::kSteerFrom) {
                input.InjectPointerDown(kPlayAreaPoint);
                steer_ = Steer::Pressed;
            }
            break;
        case Steer::Pressed:
            // Past the drag threshold, backwards: the drag begins here, and the
            // finger is then held out toward the direction from this point.
            steerOrigin_ = kPlayAreaPoint - direction * 15.f;
            input.InjectPointerMove(steerOrigin_);
            steerFrame_ = 0;
            steer_ = Steer::Dragging;
            break;
        case Steer::Dragging: {
            if (sinceRelease >= PowerMove::kSteerFrom + move.steerSeconds) {
                input.InjectPointerUp(steerOrigin_ + direction * kSteerReach);
                steer_ = Steer::Done;
                break;
            }
            // Only a moving finger steers: it trembles by a pixel across the direction.
            const engine::Vec2 across{-direction.y, direction.x};
            const float tremble = (steerFrame_++ % 2 == 0) ? 1.f : -1.f;
            input.InjectPointerMove(steerOrigin_ + direction * kSteerReach + across * tremble);
            break;
        }
        case Steer::Done: break;
    }
}

// The level's ground, looked up once: the flight is sampled every frame.
GroundScript* ShotPlayer::Ground(engine::Runtime& runtime) {
    if (!ground_.Get()) ground_.Reset(runtime.FindObjectOfType<GroundScript>());
    return ground_.Get();
}

void ShotPlayer::MeasureDestroyedShare(engine::Runtime& runtime, const GameController& controller) {
    GroundScript* ground = Ground(runtime);
    if (!ground || !ground->cloneTexture || controller.score().numOriginalPixels() <= 0) return;
    const double left = static_cast<double>(ground->RemainingOpaquePixels());
    destroyedShare_ = static_cast<float>(100.0 - 100.0 * left / static_cast<double>(controller.score().numOriginalPixels()));
}

void ShotPlayer::StartApproach() {
    approachTargets_.clear();
    closestApproach_ = -1.f;
    const GroundScript* ground = ground_.Get();
    if (!ground || !ground->cloneTexture || destroyedShare_ <= 0.f) return;
    const engine::Image& pixels = *ground->cloneTexture;
    const std::span<const engine::Color32> all = pixels.GetPixels();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!IsOpaque(all[i])) continue;
        if (approachTargets_.size() >= static_cast<size_t>(kApproachPixels)) {
            approachTargets_.clear();  // plenty left: any shot gains, no need to tell misses apart
            return;
        }
        const int width = pixels.Width();
        approachTargets_.push_back({static_cast<int>(i) % width, static_cast<int>(i) / width});
    }
}

void ShotPlayer::MeasureApproach(const Bomb& bomb) {
    GroundScript* ground = ground_.Get();
    if (approachTargets_.empty() || !ground) return;
    const PixelPoint at = ground->World2Pixel(bomb.transform().position().xy());
    int64_t nearest = -1;
    for (const PixelPoint& p : approachTargets_) {
        const int64_t dx = p.x - at.x, dy = p.y - at.y;
        const int64_t d2 = dx * dx + dy * dy;
        if (nearest < 0 || d2 < nearest) nearest = d2;
    }
    const float distance = std::sqrt(static_cast<float>(nearest));
    if (closestApproach_ < 0.f || distance < closestApproach_) closestApproach_ = distance;
}

void ShotPlayer::SampleDrop(const Bomb& bomb, float sinceRelease) {
    if (!bomb.launched || bomb.transform().localPosition().y <= DropPower::kPurpleDropAboveLocalY) return;
    if (FactsOfBomb(bomb.gameObject().name()).power != BombPower::Drop) return;
    if (!shots_[static_cast<size_t>(shotsFired_)].power.none()) return;
    GroundScript* ground = Ground(bomb.runtime());
    if (!ground) return;
    // A tap queued now is handled at the start of the next frame, before the
    // bomb moves on: the mini drops from where the bomb is now and comes to
    // rest on the ground below it. The moment is a little early so that the
    // same frame, not the next, still takes it. A drop with no ground below
    // is lost and never worth a tap.
    if (!ground->cloneTexture) return;
    const engine::Vec2 at = bomb.transform().position().xy();
    const PixelPoint drop = ground->World2Pixel(at);
    const int radius =
        std::abs(ground->World2Pixel(at + engine::Vec2{tuning::kMiniPurpleWorldRadius, 0.f}).x - drop.x);
    if (const std::optional<PixelPoint> rest = RestingPlace(*ground->cloneTexture, drop, radius))
        dropSamples_.push_back({sinceRelease - kSampleLead, *rest});
}

void ShotPlayer::NoteLanding(const Bomb* bomb, float sinceRelease) {
    flight_.seconds = sinceRelease;
    flightMeasured_ = true;
    if (!bomb || dropSamples_.empty()) return;
    const GameController* controller = GameController::instance();
    GroundScript* ground = Ground(bomb->runtime());
    if (!controller || !ground || !ground->cloneTexture || controller->score().numOriginalPixels() <= 0) return;
    const PixelPoint impact = ground->World2Pixel(bomb->transform().position().xy());
    constexpr float kPixels = GroundScript::kPixelsPerUnit;
    DropPlanLimits limits;
    limits.blastRadius = static_cast<int>(tuning::kExplosionWorldRadius * kPixels);
    limits.miniRadius = static_cast<int>(tuning::kMiniExplosionWorldRadius * kPixels);
    // A blast sets off a mini it overlaps, a mini the minis its link circle
    // overlaps: reach plus the mini's own radius.
    const int chainReach = static_cast<int>((tuning::kExplosionWorldRadius + tuning::kMiniPurpleWorldRadius) * kPixels);
    limits.chainReach = chainReach;
    const DropPlan chained = PlanDrops(*ground->cloneTexture, dropSamples_, impact, limits);
    if (!chained.taps.empty()) flight_.dropPlans.push_back(chained.taps);
    flight_.dropPercent =
        100.f * static_cast<float>(chained.pixels) / static_cast<float>(controller->score().numOriginalPixels());
    dropSamples_.clear();
}

void ShotPlayer::MeasurePendingMinis(engine::Runtime& runtime) {
    pendingPercent_ = 0.f;
    const GameController* controller = GameController::instance();
    GroundScript* ground = Ground(runtime);
    if (!controller || !ground || !ground->cloneTexture || controller->score().numOriginalPixels() <= 0) return;
    const engine::Image& pixels = *ground->cloneTexture;
    const int radius = static_cast<int>(tuning::kMiniExplosionWorldRadius * GroundScript::kPixelsPerUnit);
    std::vector<const MiniGreenBomb*> stuck;
    for (const MiniGreenBomb* mini : runtime.FindObjectsOfType<MiniGreenBomb>()) {
        if (mini->miniGreenBombInImage && !mini->exploding) stuck.push_back(mini);
    }
    // A blast sets off the minis it reaches and, through their links, their
    // whole linked group; minis far apart each need a blast of their own. So
    // what the next blast may gain is one group's worth: the largest.
    std::vector<size_t> group(stuck.size());
    for (size_t i = 0; i < stuck.size(); ++i) group[i] = i;
    const auto root = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    for (size_t i = 0; i < stuck.size(); ++i) {
        for (const auto& linked : stuck[i]->connectedBombs) {
            for (size_t j = 0; j < stuck.size(); ++j) {
                if (linked.Get() == &stuck[j]->gameObject()) group[root(i)] = root(j);
            }
        }
    }
    int best = 0;
    for (size_t g = 0; g < stuck.size(); ++g) {
        if (root(g) != g) continue;
        // The minis of one split stick within a few pixels of each other, so
        // their discs overlap: each pixel counts once, or a shot that really
        // sets them off would look worse than the inflated promise it replaces.
        std::vector<bool> counted(static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
        int reachable = 0;
        for (size_t i = 0; i < stuck.size(); ++i) {
            if (root(i) != g) continue;
            const PixelPoint centre = ground->World2Pixel(stuck[i]->transform().position().xy());
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int x = centre.x + dx, y = centre.y + dy;
                    if (dx * dx + dy * dy > radius * radius || x < 0 || y < 0 || x >= pixels.Width() ||
                        y >= pixels.Height())
                        continue;
                    const size_t index =
                        static_cast<size_t>(y) * static_cast<size_t>(pixels.Width()) + static_cast<size_t>(x);
                    if (counted[index]) continue;
                    counted[index] = true;
                    reachable += pixels.GetPixel(x, y).a >= kOpaqueAlpha;
                }
            }
        }
        best = std::max(best, reachable);
    }
    pendingPercent_ = 100.f * static_cast<float>(best) / static_cast<float>(controller->score().numOriginalPixels());
}

}  // namespace zb
