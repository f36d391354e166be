/*
 * Turns each frame's loudest sample into one gain for all its channels and applies it to the frame
 * that entered window_ - 1 frames earlier. Process works frame by frame, and the order of its
 * steps matters: the need is released, held at its minimum, averaged, and only then applied to the
 * delayed frame. The rings and their positions carry over between calls, so buffers must arrive in
 * stream order, and where the stream is split makes no difference.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxChannels = 8;
}

// Member order matters, as channels_ and window_ size the rings declared after them. At 44100 Hz,
// 0.002 s rounds to 88 frames, a delay of 87.
MixLimiter::MixLimiter(int sampleRate, int channels, Settings settings)
    : settings_(settings),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      window_(std::max(1, static_cast<int>(std::lround(settings.lookaheadSeconds * static_cast<float>(sampleRate))))),
      releaseStep_(settings.releaseSeconds > 0.f && sampleRate > 0
                       ? 1.f - std::exp(-1.f / (settings.releaseSeconds * static_cast<float>(sampleRate)))
                       : 1.f),
      minFrames_(static_cast<size_t>(window_)),
      minValues_(static_cast<size_t>(window_)),
      held_(static_cast<size_t>(window_), 1.f),
      heldSum_(static_cast<double>(window_)),
      delay_(static_cast<size_t>((window_ - 1) * channels_), 0.f) {
    settings_.ceiling = std::clamp(settings_.ceiling, 1e-3f, 1.f);
}

float MixLimiter::NeededGain(const float* frame) const {
    float peak = 0.f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    return peak > settings_.ceiling ? settings_.ceiling / peak : 1.f;
}

void MixLimiter::Process(std::span<float> samples) {
    const size_t frames = samples.size() / static_cast<size_t>(channels_);
    const float ceiling = settings_.ceiling;
    for (size_t f = 0; f < frames; ++f) {
        float* const frame = samples.data() + f * static_cast<size_t>(channels_);
        float in[kMaxChannels];
        for (int c = 0; c < channels_; ++c) in[c] = frame[c] * settings_.mixGain;

        // The need falls at once and recovers at the release rate.
        const float need = NeededGain(in);
        released_ = need < released_ ? need : released_ + (need - released_) * releaseStep_;

        // Its lowest value over the window.
        while (minCount_ > 0 && minFrames_[static_cast<size_t>(minHead_)] <= frame_ - window_) {
            minHead_ = (minHead_ + 1) % window_;
            --minCount_;
        }
        // Entries no lower than the new value can't be the minimum again, since they also expire
        // sooner: 0.5, 0.8 and then 0.6 leaves 0.5, 0.6.
        while (minCount_ > 0 && minValues_[static_cast<size_t>((minHead_ + minCount_ - 1) % window_)] >= released_)
            --minCount_;
        const size_t back = static_cast<size_t>((minHead_ + minCount_) % window_);
        minFrames_[back] = frame_;
        minValues_[back] = released_;
        ++minCount_;
        const float hold = minValues_[static_cast<size_t>(minHead_)];

        // Averaged over the window: a smooth ramp that still meets every need.
        heldSum_ += static_cast<double>(hold) - static_cast<double>(held_[static_cast<size_t>(heldPos_)]);
        held_[static_cast<size_t>(heldPos_)] = hold;
        heldPos_ = (heldPos_ + 1) % window_;
        if (heldPos_ == 0) {  // sum afresh once per window, so no rounding builds up
            heldSum_ = 0.0;
            for (const float h : held_) heldSum_ += static_cast<double>(h);
        }
        const float gain = std::min(1.f, static_cast<float>(heldSum_ / static_cast<double>(window_)));

        // The frame that entered `window_ - 1` frames ago leaves now.
        if (!delay_.empty()) {
            // With a one-frame window delay_ is empty, and without the enclosing check the modulo
            // below would divide by zero.
            float* const slot = delay_.data() + delayPos_;
            for (int c = 0; c < channels_; ++c) std::swap(in[c], slot[c]);
            delayPos_ = (delayPos_ + channels_) % static_cast<int>(delay_.size());
        }
        // Rounding can leave a product a hair over the ceiling; the clamp cuts that off.
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(in[c] * gain, -ceiling, ceiling);
        ++frame_;
    }
}

}  // namespace engine
