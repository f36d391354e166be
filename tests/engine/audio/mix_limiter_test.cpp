// The limiter at the end of the mix, on the game's own explosion clip:
// blasts piled on top of each other come out under the ceiling without being
// flattened into a hard clip, and a sound that stays below the ceiling comes
// out exactly as it went in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/soundgen/wav.hpp"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/Random.h"

namespace {

using engine::MixLimiter;

constexpr int kRate = 22050;
constexpr size_t kMixPass = 512;          // frames per pass, as the mixer hands them over
constexpr float kExplosionVolume = 0.2f;  // the volume bombs play their blast at

std::vector<float> ExplosionClip() {
    const auto path = std::filesystem::path(ZB_ASSET_ROOT) / "audio" / "explosion.wav";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto wav = zb::soundgen::decodeWav(bytes);
    EXPECT_TRUE(wav.has_value()) << path;
    std::vector<float> samples;
    if (wav) {
        for (const std::int16_t s : wav->samples) samples.push_back(static_cast<float>(s) / 32768.f);
    }
    return samples;
}

// The mixer's sum of `count` copies of `clip` at `volume`, started at seeded
// random moments within `spreadSeconds`.
std::vector<float> Overlapping(const std::vector<float>& clip, int count, float volume, float spreadSeconds) {
    engine::RandomGenerator random(7);
    const size_t spread = static_cast<size_t>(spreadSeconds * kRate);
    std::vector<float> mix(clip.size() + spread + kRate / 2, 0.f);
    for (int i = 0; i < count; ++i) {
        const size_t start = static_cast<size_t>(random.Range(0.f, 1.f) * static_cast<float>(spread));
        for (size_t j = 0; j < clip.size(); ++j) mix[start + j] += clip[j] * volume;
    }
    return mix;
}

std::vector<float> ThroughLimiter(std::vector<float> samples, const MixLimiter::Settings& settings) {
    MixLimiter limiter(kRate, 1, settings);
    for (size_t at = 0; at < samples.size(); at += kMixPass) {
        const size_t n = std::min(kMixPass, samples.size() - at);
        limiter.Process(std::span(samples.data() + at, n));
    }
    return samples;
}

float PeakOf(const std::vector<float>& s) {
    float peak = 0.f;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(MixLimiter, PiledUpBlastsStayUnderTheCeilingWithoutHardClipping) {
    const std::vector<float> clip = ExplosionClip();
    ASSERT_FALSE(clip.empty());
    const MixLimiter::Settings& game = engine::AudioSystem::kMixSettings;
    struct Case {
        int blasts;
        float spreadSeconds;
    };
    for (const Case c : {Case{3, 0.1f}, Case{8, 0.5f}, Case{24, 1.f}}) {
        SCOPED_TRACE(c.blasts);
        const std::vector<float> mix = Overlapping(clip, c.blasts, kExplosionVolume, c.spreadSeconds);
        ASSERT_GT(PeakOf(mix) * game.mixGain, 1.f) << "the case must clip without the limiter";
        const std::vector<float> out = ThroughLimiter(mix, game);
        EXPECT_LE(PeakOf(out), game.ceiling);
        // The gain rides down smoothly: only a few frames touch the ceiling,
        // where a clipper would flatten whole stretches of every loud wave.
        const auto atCeiling =
            std::count_if(out.begin(), out.end(), [&](float v) { return std::fabs(v) >= game.ceiling * 0.999f; });
        EXPECT_LT(static_cast<double>(atCeiling), 0.002 * static_cast<double>(out.size()));
    }
}

TEST(MixLimiter, ASoundBelowTheCeilingPassesUnchanged) {
    const std::vector<float> clip = ExplosionClip();
    ASSERT_FALSE(clip.empty());
    // Without a mix gain the output is the input delayed by the look-ahead,
    // sample for sample; with the game's gain, one blast at its volume is only
    // made louder by that gain.
    MixLimiter::Settings plain = engine::AudioSystem::kMixSettings;
    plain.mixGain = 1.f;
    for (const MixLimiter::Settings& settings : {plain, engine::AudioSystem::kMixSettings}) {
        SCOPED_TRACE(settings.mixGain);
        std::vector<float> in = Overlapping(clip, 1, kExplosionVolume, 0.f);
        ASSERT_LT(PeakOf(in) * settings.mixGain, settings.ceiling);
        const std::vector<float> out = ThroughLimiter(in, settings);
        const size_t delay = static_cast<size_t>(MixLimiter(kRate, 1, settings).latencyFrames());
        ASSERT_LT(delay, out.size());
        for (size_t i = 0; i + delay < out.size(); ++i) {
            ASSERT_EQ(out[i + delay], in[i] * settings.mixGain) << "sample " << i;
        }
    }
}

}  // namespace
