/*
 * Keeps colour keys and alpha keys in separate lists and samples each on its own. SetKeys sorts
 * them because Segment's search relies on rising times, and Evaluate calls Segment only on lists
 * that are not empty.
 */
#include "level/ColorGradient.h"

#include <algorithm>

namespace zb {

namespace {

// Index i such that keys[i].time <= t < keys[i+1].time, and the blend factor.
template <typename Key> std::pair<size_t, float> Segment(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return {0, 0.f};
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float a = keys[i].time;
        const float b = keys[i + 1].time;
        // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
        if (t < b) return {i, b > a ? (t - a) / (b - a) : 0.f};
    }
    return {keys.size() - 1, 0.f};
}

}  // namespace

void ColorGradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so keys with equal times keep their given order and, just past that time, the last
    // one given takes over.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

engine::Color ColorGradient::Evaluate(float t) const {
    t = engine::math::Clamp01(t);
    engine::Color out = engine::Color::White();
    if (!colorKeys_.empty()) {
        const auto [i, f] = Segment(colorKeys_, t);
        const engine::Color a = colorKeys_[i].color;
        const engine::Color b = colorKeys_[std::min(i + 1, colorKeys_.size() - 1)].color;
        out = engine::Color::Lerp(a, b, f);
    }
    // The blended colour's own alpha is dropped; without alpha keys the result is opaque.
    out.a = 1.f;
    if (!alphaKeys_.empty()) {
        const auto [i, f] = Segment(alphaKeys_, t);
        const float a = alphaKeys_[i].alpha;
        const float b = alphaKeys_[std::min(i + 1, alphaKeys_.size() - 1)].alpha;
        out.a = engine::math::Lerp(a, b, f);
    }
    return out;
}

}  // namespace zb
