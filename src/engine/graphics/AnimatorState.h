#pragma once
// What an Animator plays: named states made of keyframed tracks, and the
// transitions between states that boolean parameters trigger.
//
// A track animates one property of one object: the animator's own object
// (empty target) or a descendant named by its path of child names joined by
// '/' ("Body/Eyes"). Values between keys are interpolated linearly (sprites
// switch at their key); before the first key the first value holds, after
// the last key the last one.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

enum class AnimatedProperty {
    LocalPosition,  // x, y, z
    LocalScale,     // x, y, z
    LocalRotation,  // degrees about z, in value.x
    Alpha,          // colour alpha 0..1, in value.x
    Sprite,         // the sprite of a sprite renderer
};

struct Keyframe {
    float time = 0.f;
    Vec3 value;
};

struct SpriteKeyframe {
    float time = 0.f;
    std::shared_ptr<const engine::Sprite> sprite;
};

struct AnimationTrack {
    std::string target;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;
    std::vector<SpriteKeyframe> spriteKeys;

    static AnimationTrack Position(std::string target, std::vector<Keyframe> keys);
    static AnimationTrack Scale(std::string target, std::vector<Keyframe> keys);
    // Keys given as (time, degrees).
    static AnimationTrack Rotation(std::string target, const std::vector<std::pair<float, float>>& keys);
    // Keys given as (time, alpha).
    static AnimationTrack Alpha(std::string target, const std::vector<std::pair<float, float>>& keys);
    static AnimationTrack Sprites(std::string target, std::vector<SpriteKeyframe> keys);

    // Keys in time order (called when a state is added to an animator).
    void SortKeys();
    // Value at `time` (seconds into the state).
    Vec3 Evaluate(float time) const;
    // Sprite at `time`: the one of the last key at or before it (the first
    // key's before it); null without keys.
    std::shared_ptr<const engine::Sprite> SpriteAt(float time) const;
    // Time of the last key.
    float EndTime() const;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = true;
    // Seconds; 0 means the time of the last key of any track.
    float length = 0.f;
    float speed = 1.f;

    float Length() const;

    // A looping scale pulse: `from`, `to` at half the period, back to `from`.
    static AnimatorState Pulse(std::string name, Vec2 from, Vec2 to, float period);
};

// Leaves `from` (any state when empty) for `to` as soon as the boolean
// `parameter` equals `value` (and, with `atEnd`, the state has played to its
// end; for a looping state, at least once). A transition from any state
// never fires while its target is already playing.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
    bool atEnd = false;
};

}  // namespace engine
