/*
 * Runs a small state machine over keyframed states and writes the current state's values to the
 * scene. A tick goes from Update to Advance, which moves the state time, lets at most one
 * transition fire and then applies the pose. The playing state is remembered by name and looked up
 * on each use, so the state list may grow or have entries replaced while it plays. Enter resets
 * the state time and the end flags together, whichever route leads to a new state.
 */
#include "engine/graphics/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteRenderer.h"

namespace engine {

// Keys are sorted here because evaluation uses a binary search and takes the last key as the end.
// A state of a known name replaces the old one in place; if it is the one playing, it carries on
// from the same state time.
void Animator::AddState(AnimatorState state) {
    for (AnimationTrack& track : state.tracks) track.SortKeys();
    if (defaultState_.empty()) defaultState_ = state.name;
    const auto same = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == state.name; });
    if (same != states_.end()) {
        *same = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
    // States added after the animator came to life (built in code right
    // after AddComponent): the default one starts as if it had been enabled
    // with it; its first pose shows at the next tick.
    if (current_.empty() && isActiveAndEnabled() && !pendingPlay_) Enter(defaultState_);
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

void Animator::AddTransition(AnimatorTransition transition) {
    // Declares an unknown parameter as false, so that SetBool accepts it, and leaves an already
    // declared default alone.
    if (!defaults_.contains(transition.parameter)) AddParameter(transition.parameter, false);
    transitions_.push_back(std::move(transition));
}

// Sets the default and the live value, so declaring a parameter again also resets it. The name is
// copied into the first map before it is moved into the second.
void Animator::AddParameter(std::string name, bool defaultValue) {
    defaults_[name] = defaultValue;
    parameters_[std::move(name)] = defaultValue;
}

// The pointer leads into the vector of states and may dangle after the next AddState, so it must
// not be kept.
const AnimatorState* Animator::Find(std::string_view name) const {
    const auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

void Animator::Play(std::string_view stateName) {
    if (!Find(stateName)) {
        Log::Warning("animator on '" + gameObject().name() + "' has no state '" + std::string(stateName) + "'");
        return;
    }
    // The name is checked before this point, so a request kept for later named an existing state.
    // A later request replaces an earlier one.
    if (!isActiveAndEnabled()) {
        pendingPlay_ = std::string(stateName);
        return;
    }
    Enter(std::string(stateName));
    ApplyPose();
}

void Animator::SetBool(std::string_view name, bool value) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::Warning("animator on '" + gameObject().name() + "' has no parameter '" + std::string(name) + "'");
        return;
    }
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

void Animator::Enter(const std::string& name) {
    current_ = name;
    time_ = 0.f;
    playedOnce_ = false;
    finished_ = false;
}

void Animator::OnEnable() {
    // Values given to SetBool while the animator was disabled are lost here.
    parameters_ = defaults_;
    std::string start = pendingPlay_ ? *pendingPlay_ : defaultState_;
    pendingPlay_.reset();
    // Falls back to the first state when the wanted one does not exist. Without states the name
    // stays empty, which is what lets AddState start the default one later.
    if (!Find(start)) start = states_.empty() ? std::string() : states_.front().name;
    Enter(start);
    if (!current_.empty()) ApplyPose();
}

void Animator::Update() {
    const Time& time = runtime().time();
    // A step of zero, as in a paused game, still checks transitions and applies the pose again.
    Advance(updateMode_ == UpdateMode::Unscaled ? time.unscaledDeltaTime : time.deltaTime);
}

void Animator::Advance(float dt) {
    const AnimatorState* state = Find(current_);
    if (!state) return;
    const float length = state->Length();
    time_ += std::max(dt, 0.f) * state->speed;
    // A state without duration is a still pose: it counts as played at its first tick, so
    // transitions that wait for the end may fire at once.
    if (length <= 0.f) {
        playedOnce_ = true;
        finished_ = !state->loop;
        time_ = 0.f;
    } else if (time_ >= length) {
        playedOnce_ = true;
        if (state->loop) {
            // Keeps the overshoot so that the loop does not drift: with length 2, a time of 2.3
            // becomes 0.3.
            time_ = std::fmod(time_, length);
        } else {
            time_ = length;
            finished_ = true;
        }
    }
    // Transitions come before the pose, so a state entered now shows its first pose in this same
    // tick. Overshoot is not carried over; the new state starts at 0.
    CheckTransitions();
    ApplyPose();
}

void Animator::CheckTransitions() {
    // Order of adding is the priority: the first match wins and ends the check, so a chain of two
    // transitions takes two ticks. Firing does not reset the parameter.
    for (const AnimatorTransition& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without this a transition from any state would restart its own target at every tick
        // while the parameter holds.
        if (t.from.empty() && t.to == current_) continue;
        if (GetBool(t.parameter) != t.value) continue;
        if (t.atEnd && !playedOnce_) continue;
        if (!Find(t.to)) {
            Log::Warning("animator on '" + gameObject().name() + "' has a transition to the missing state '" + t.to +
                         "'");
            continue;
        }
        Enter(t.to);
        return;
    }
}

GameObject* Animator::Resolve(const std::string& path) {
    if (path.empty()) return &gameObject();
    // A cached target is used without walking the path again; when its reference yields nothing,
    // the search below runs anew.
    if (const auto it = targets_.find(path); it != targets_.end()) {
        if (GameObject* found = it->second.Get()) return found;
    }
    GameObject* node = &gameObject();
    std::size_t start = 0;
    while (node && start <= path.size()) {
        // The end of the path serves as the last separator. "Body/Eyes" gives "Body" with start
        // moving to 5, then "Eyes" with start moving to 10, past the size of 9, which ends the
        // loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        node = node->FindChild(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    if (!node) {
        // Poses are applied at every tick, so a missing path is logged once. The failure itself is
        // not cached, and a child added later is still found.
        if (std::find(reportedTargets_.begin(), reportedTargets_.end(), path) == reportedTargets_.end()) {
            reportedTargets_.push_back(path);
            Log::Warning("animator on '" + gameObject().name() + "' finds no child '" + path + "'");
        }
        return nullptr;
    }
    targets_[path] = Ref<GameObject>(node);
    return node;
}

void Animator::ApplyPose() {
    const AnimatorState* state = Find(current_);
    if (!state) return;
    // Properties without a track keep what an earlier state left in them. When two tracks drive
    // the same property, the later one wins.
    for (const AnimationTrack& track : state->tracks) {
        GameObject* target = Resolve(track.target);
        if (!target) continue;
        Transform& t = target->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                // Evaluate returns zeros without keys, which would move the target to its parent's
                // origin; the cases below guard against the same.
                if (!track.keys.empty()) t.SetLocalPosition(track.Evaluate(time_));
                break;
            case AnimatedProperty::LocalScale:
                if (!track.keys.empty()) t.SetLocalScale(track.Evaluate(time_));
                break;
            case AnimatedProperty::LocalRotation:
                if (!track.keys.empty()) t.SetLocalRotation(track.Evaluate(time_).x);
                break;
            case AnimatedProperty::Alpha: {
                if (track.keys.empty()) break;
                const float alpha = track.Evaluate(time_).x;
                if (auto* renderer = target->GetComponent<SpriteRenderer>()) {
                    renderer->SetAlpha(alpha);
                } else {
                    runtime().System<GraphicsSystem>().SetAlpha(*target, alpha);
                }
                break;
            }
            case AnimatedProperty::Sprite:
                if (track.spriteKeys.empty()) break;
                if (auto* renderer = target->GetComponent<SpriteRenderer>()) {
                    renderer->SetSprite(track.SpriteAt(time_));
                } else {
                    runtime().System<GraphicsSystem>().SetSprite(*target, track.SpriteAt(time_));
                }
                break;
        }
    }
}

}  // namespace engine
