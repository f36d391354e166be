#pragma once
// The last stage of the mix: a gain for the whole mix, then a look-ahead peak
// limiter that keeps every sample within a ceiling below full scale, so that
// many sounds at once (overlapping blasts) get quieter together instead of
// clipping. It works on interleaved float frames, as the mixer hands them
// over, and keeps its state between calls: the signal comes out delayed by
// latencyFrames().
//
// How it never overshoots: each frame needs a gain of at most
// ceiling / peak; that need, released slowly upwards, is held at its lowest
// over the look-ahead window and then averaged over the same window. Every
// value in the average is no higher than the need of the frame it is applied
// to, so the ramp into a loud passage starts early and is smooth, and the
// frame itself is never above the ceiling. A sound that stays below the
// ceiling passes with its gain exactly 1.

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class MixLimiter {
public:
    struct Settings {
        float mixGain = 1.f;     // applied before limiting
        float ceiling = 0.891f;  // -1 dBFS
        float lookaheadSeconds = 0.002f;
        float releaseSeconds = 0.08f;  // time for the gain to recover most of the way
    };

    MixLimiter(int sampleRate, int channels, Settings settings);

    // Processes `samples` (interleaved, a whole number of frames) in place.
    // Allocates nothing: safe on the audio thread.
    void Process(std::span<float> samples);

    int latencyFrames() const { return window_ - 1; }
    const Settings& settings() const { return settings_; }

private:
    float NeededGain(const float* frame) const;

    Settings settings_;
    int channels_;
    int window_;  // frames of look-ahead, at least 1
    float releaseStep_;
    float released_ = 1.f;  // the need, released upwards

    // The lowest released need over the window: a queue of (frame, value)
    // with rising values, in a ring of `window_` places.
    std::vector<long long> minFrames_;
    std::vector<float> minValues_;
    int minHead_ = 0;
    int minCount_ = 0;

    // The held values of the window, for their average.
    std::vector<float> held_;
    double heldSum_;
    int heldPos_ = 0;

    // The delay line of frames, `window_ - 1` long.
    std::vector<float> delay_;
    int delayPos_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
