/*
 * Builds tracks and states and samples them at a given time. Sampling and end times rely on keys
 * in time order, so SortKeys has to run before them on keys that were given out of order. Nothing
 * is changed by sampling, and the caller keeps the clock.
 */
#include "engine/graphics/AnimatorState.h"

#include <algorithm>

namespace engine {

namespace {

// Puts single values into x, where the animator reads rotation and alpha.
std::vector<Keyframe> Scalars(const std::vector<std::pair<float, float>>& keys) {
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (const auto& [time, value] : keys) out.push_back({time, Vec3{value, 0.f, 0.f}});
    return out;
}

}  // namespace

AnimationTrack AnimationTrack::Position(std::string target, std::vector<Keyframe> keys) {
    // The braces fill the fields by position, here and in the builders below, so they depend on
    // the order of declaration in AnimationTrack.
    return {std::move(target), AnimatedProperty::LocalPosition, std::move(keys), {}};
}

AnimationTrack AnimationTrack::Scale(std::string target, std::vector<Keyframe> keys) {
    return {std::move(target), AnimatedProperty::LocalScale, std::move(keys), {}};
}

AnimationTrack AnimationTrack::Rotation(std::string target, const std::vector<std::pair<float, float>>& keys) {
    return {std::move(target), AnimatedProperty::LocalRotation, Scalars(keys), {}};
}

AnimationTrack AnimationTrack::Alpha(std::string target, const std::vector<std::pair<float, float>>& keys) {
    return {std::move(target), AnimatedProperty::Alpha, Scalars(keys), {}};
}

AnimationTrack AnimationTrack::Sprites(std::string target, std::vector<SpriteKeyframe> keys) {
    return {std::move(target), AnimatedProperty::Sprite, {}, std::move(keys)};
}

// The sort is stable so that two keys at the same time keep their order and form a jump: values 0
// then 5 at second 1 approach 0 before it and give 5 from it on.
void AnimationTrack::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(spriteKeys.begin(), spriteKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns ensure that a key exists on both sides. With 10 at second 1 and 20 at
    // second 3, time 1.5 gives t = 0.25 and the value 12.5.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0.f ? (time - a.time) / span : 1.f;
    return Vec3::Lerp(a.value, b.value, t);
}

std::shared_ptr<const engine::Sprite> AnimationTrack::SpriteAt(float time) const {
    if (spriteKeys.empty()) return nullptr;
    // Finds the first key after the time, so a sprite switches exactly at its key.
    const auto next = std::upper_bound(spriteKeys.begin(), spriteKeys.end(), time,
                                       [](float t, const SpriteKeyframe& k) { return t < k.time; });
    return next == spriteKeys.begin() ? spriteKeys.front().sprite : (next - 1)->sprite;
}

float AnimationTrack::EndTime() const {
    float end = 0.f;
    if (!keys.empty()) end = std::max(end, keys.back().time);
    if (!spriteKeys.empty()) end = std::max(end, spriteKeys.back().time);
    return end;
}

float AnimatorState::Length() const {
    // An explicit length wins over the keys: a shorter one cuts them off, a longer one holds the
    // last values.
    if (length > 0.f) return length;
    float end = 0.f;
    for (const AnimationTrack& track : tracks) end = std::max(end, track.EndTime());
    return end;
}

AnimatorState AnimatorState::Pulse(std::string name, Vec2 from, Vec2 to, float period) {
    const float p = period > 0.f ? period : 1.f;
    const Vec3 a{from.x, from.y, 1.f}, b{to.x, to.y, 1.f};
    AnimatorState state;
    state.name = std::move(name);
    // First and last key are equal, so the loop wraps without a visible step. A period of 2 puts
    // the keys at 0, 1 and 2.
    state.tracks.push_back(AnimationTrack::Scale("", {{0.f, a}, {p * 0.5f, b}, {p, a}}));
    state.loop = true;
    state.length = p;
    return state;
}

}  // namespace engine
