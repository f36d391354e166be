#pragma once
// Plays keyframed states on its object and its descendants, in game time
// by default (a paused game holds the pose) or, in the unscaled update mode,
// in real time (it plays on while the time scale is 0, as real-time waits
// do). One state plays at a time; Play() jumps to
// a state by name, and boolean parameters fire the transitions that leave
// the current state. Every tick the tracks of the current state are applied:
// local position, scale and rotation to transforms, sprites and colour alpha
// to sprite renderers (alpha and sprites to other graphics through the
// setters of GraphicsSystem::AddAlphaSetter and AddSpriteSetter).
//
// Enabling the animator (or activating its object) starts it over: the
// first state added (or the one set with SetDefaultState) from its start,
// parameters at their defaults. A Play() asked for while it is disabled is
// kept and honoured on enabling instead. States may also be added after the
// animator is enabled: the default one then starts from its beginning.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/graphics/AnimatorState.h"

namespace engine {

class Animator : public Component {
public:
    // Which clock drives the animator each frame.
    enum class UpdateMode {
        Scaled,    // the frame's scaled time (stops at time scale 0)
        Unscaled,  // the frame's real time, whatever the time scale
    };

    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    UpdateMode updateMode() const { return updateMode_; }

    void AddState(AnimatorState state);
    bool HasState(std::string_view name) const;
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    void AddTransition(AnimatorTransition transition);
    void AddParameter(std::string name, bool defaultValue = false);

    // Jumps to the state from its start and applies its first pose now. An
    // unknown state is logged and changes nothing.
    void Play(std::string_view stateName);
    // Sets a parameter declared with AddParameter (or used by a transition);
    // an unknown name is logged and ignored. Transitions are checked at the
    // next tick.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Name of the state playing ("" when there is none).
    const std::string& currentState() const { return current_; }
    // Seconds into the current state (wrapped for looping states).
    float stateTime() const { return time_; }
    // The current state is not looping and has reached its end.
    bool stateFinished() const { return finished_; }

    // Advances by `dt` seconds of state time: transitions, then the pose.
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* Find(std::string_view name) const;
    void Enter(const std::string& name);
    void CheckTransitions();
    void ApplyPose();
    GameObject* Resolve(const std::string& path);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, bool, std::less<>> defaults_;
    std::map<std::string, bool, std::less<>> parameters_;
    std::map<std::string, Ref<GameObject>, std::less<>> targets_;
    std::vector<std::string> reportedTargets_;
    std::string defaultState_;
    std::string current_;
    std::optional<std::string> pendingPlay_;
    float time_ = 0.f;
    UpdateMode updateMode_ = UpdateMode::Scaled;
    bool playedOnce_ = false;
    bool finished_ = false;
};

}  // namespace engine
