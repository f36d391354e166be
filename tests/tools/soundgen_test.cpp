// Checks the generated sound clips as the game will load them: every clip
// of the manifest is a readable mono 16-bit WAV of the stated length, is
// audible without clipping or DC, one-shots start and end on silence, the
// music loops join their end to their start without a click, and at the
// volumes the game plays them the mix is balanced.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/soundgen/wav.hpp"
#include "engine/audio/AudioSystem.h"

namespace {

const std::filesystem::path kAudioDir = std::filesystem::path(ZB_ASSET_ROOT) / "audio";

struct ManifestEntry {
    std::string name;
    double seconds = 0.0;
};

struct LoadedClip {
    ManifestEntry entry;
    zb::soundgen::WavClip wav;
    std::uintmax_t fileBytes = 0;
};

std::vector<ManifestEntry> readManifest() {
    std::ifstream in(kAudioDir / "clips.txt");
    std::vector<ManifestEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestEntry entry;
        if (fields >> entry.name >> entry.seconds) entries.push_back(entry);
    }
    return entries;
}

std::vector<LoadedClip> loadAll() {
    std::vector<LoadedClip> clips;
    for (const ManifestEntry& entry : readManifest()) {
        const auto path = kAudioDir / (entry.name + ".wav");
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto wav = zb::soundgen::decodeWav(bytes);
        EXPECT_TRUE(wav.has_value()) << path << " is missing or not 16-bit PCM";
        if (wav) clips.push_back({entry, std::move(*wav), bytes.size()});
    }
    return clips;
}

bool isMusic(const LoadedClip& clip) { return clip.entry.name.starts_with("music_"); }

double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

double rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (const std::int16_t v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Loaded once for all cases; a file that fails to load is reported by the
// first case that runs.
const std::vector<LoadedClip>& clips() {
    static const std::vector<LoadedClip> all = loadAll();
    return all;
}

TEST(GeneratedSounds, ManifestDescribesEveryFile) {
    ASSERT_FALSE(clips().empty()) << "no clips listed in " << kAudioDir / "clips.txt";
    std::uintmax_t totalBytes = 0;
    int music = 0;
    for (const LoadedClip& clip : clips()) {
        SCOPED_TRACE(clip.entry.name);
        EXPECT_EQ(clip.wav.channels, 1);
        EXPECT_TRUE(clip.wav.sampleRate == 22050 || clip.wav.sampleRate == 44100);
        ASSERT_FALSE(clip.wav.samples.empty());
        const double seconds = static_cast<double>(clip.wav.samples.size()) / clip.wav.sampleRate;
        EXPECT_NEAR(seconds, clip.entry.seconds, 0.001);
        totalBytes += clip.fileBytes;
        if (isMusic(clip)) ++music;
    }
    EXPECT_EQ(music, 2) << "expected the menu and the level music";
    EXPECT_LT(totalBytes, 5u * 1024u * 1024u);
}

TEST(GeneratedSounds, ClipsAreAudibleWithoutClippingOrDc) {
    for (const LoadedClip& clip : clips()) {
        SCOPED_TRACE(clip.entry.name);
        const auto& s = clip.wav.samples;
        int peak = 0;
        double sum = 0.0;
        for (const std::int16_t v : s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            sum += v;
        }
        EXPECT_LT(dbfs(peak), -0.5) << "peak too close to full scale";
        // Quiet clicks are mastered low (the mix gain lifts them), but never
        // down into the 16-bit noise.
        EXPECT_GT(dbfs(peak), -26.0) << "clip is mastered far too low";
        EXPECT_GT(dbfs(rms(s)), -45.0) << "clip is nearly silent";
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.002 * 32768.0) << "DC offset";
    }
}

TEST(GeneratedSounds, OneShotsStartAndEndOnSilence) {
    for (const LoadedClip& clip : clips()) {
        if (isMusic(clip)) continue;
        SCOPED_TRACE(clip.entry.name);
        EXPECT_LE(std::abs(clip.wav.samples.front()), 16);
        EXPECT_LE(std::abs(clip.wav.samples.back()), 16);
    }
}

TEST(GeneratedSounds, MusicLoopEndJoinsItsStart) {
    for (const LoadedClip& clip : clips()) {
        if (!isMusic(clip)) continue;
        SCOPED_TRACE(clip.entry.name);
        const auto& s = clip.wav.samples;
        ASSERT_GT(s.size(), 2u);
        double sumSquares = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double step = static_cast<double>(s[i]) - s[i - 1];
            sumSquares += step * step;
        }
        const double typicalStep = std::sqrt(sumSquares / static_cast<double>(s.size() - 1));
        const double seamStep = std::abs(static_cast<double>(s.front()) - s.back());
        // A note or echo cut off at the loop point shows up as a jump well
        // beyond the music's ordinary sample-to-sample movement.
        EXPECT_LE(seamStep, 3.0 * typicalStep);
        const double seconds = static_cast<double>(s.size()) / clip.wav.sampleRate;
        EXPECT_GE(seconds, 8.0);
        EXPECT_LE(seconds, 20.0);
    }
}

// Heard levels, dBFS: the clip at the volume the game plays it at, times
// the engine's mix gain (mixer volumes are whole 128ths).
struct Heard {
    double peak;
    double rms;
};

Heard HeardAt(const std::string& name, float volume) {
    for (const LoadedClip& clip : clips()) {
        if (clip.entry.name != name) continue;
        const double mixer = std::lround(volume * 128.f) / 128.0;
        const double gain = mixer * engine::AudioSystem::kMixSettings.mixGain;
        int peak = 0;
        for (const std::int16_t v : clip.wav.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return {dbfs(peak * gain), dbfs(rms(clip.wav.samples) * gain)};
    }
    ADD_FAILURE() << "no clip " << name;
    return {0.0, 0.0};
}

TEST(GeneratedSounds, MixIsBalancedAtThePlayingVolumes) {
    const Heard levelMusic = HeardAt("music_level", 0.04f);
    const Heard menuMusic = HeardAt("music_menu", 0.08f);
    const Heard explosion = HeardAt("explosion", 0.2f);
    // The music is clearly heard, under the blasts but not buried by them.
    EXPECT_GT(levelMusic.rms, -32.0);
    EXPECT_GT(menuMusic.rms, -28.0);
    EXPECT_GT(explosion.rms - levelMusic.rms, 6.0);
    EXPECT_LT(explosion.rms - levelMusic.rms, 16.0);
    // No single sound at its volume reaches the limiter: it only acts when
    // sounds pile up.
    const double ceilingDb = 20.0 * std::log10(engine::AudioSystem::kMixSettings.ceiling);
    struct Played {
        const char* name;
        float volume;
    };
    for (const Played p :
         {Played{"explosion", 0.2f}, Played{"explosion_mini", 0.2f}, Played{"woosh", 1.f}, Played{"woohoo", 1.f},
          Played{"wow", 1.f}, Played{"perfect", 1.f}, Played{"menu_button", 0.7f}, Played{"good", 0.5f},
          Played{"hit", 0.5f}, Played{"key_full", 0.6f}, Played{"roulette_final", 1.f}}) {
        SCOPED_TRACE(p.name);
        EXPECT_LT(HeardAt(p.name, p.volume).peak, ceilingDb);
    }
}

}  // namespace
