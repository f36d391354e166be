#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <string_view>

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int MixerVolume(float volume) { return static_cast<int>(std::lround(math::Clamp01(volume) * MIX_MAX_VOLUME)); }

// What the mixer plays: sample rate, SDL sample format, channels.
struct MixFormat {
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
};

std::uint32_t ReadLittle(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The sample rate and channels of a PCM or float WAV file, from its "fmt "
// chunk; the default (44.1 kHz stereo) for anything else. The mixer always
// mixes in float (see OpenDevice).
MixFormat FormatOf(const std::filesystem::path& file) {
    MixFormat result;
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return result;
    if (std::string(riff.begin(), riff.begin() + 4) != "RIFF" || std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        return result;
    }
    // Walk the chunks up to "fmt " (a few at most in any real file).
    for (int chunk = 0; chunk < 16; ++chunk) {
        std::array<std::uint8_t, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return result;
        const std::uint32_t size = ReadLittle(header.data() + 4, 4);
        if (std::string(header.begin(), header.begin() + 4) != "fmt ") {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
            continue;
        }
        std::array<std::uint8_t, 16> fmt{};
        if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return result;
        const std::uint32_t coding = ReadLittle(fmt.data(), 2);
        const int channels = static_cast<int>(ReadLittle(fmt.data() + 2, 2));
        const int frequency = static_cast<int>(ReadLittle(fmt.data() + 4, 4));
        const std::uint32_t bits = ReadLittle(fmt.data() + 14, 2);
        Uint16 format = 0;
        if (coding == 1 && bits == 8) format = AUDIO_U8;
        if (coding == 1 && bits == 16) format = AUDIO_S16LSB;
        if (coding == 1 && bits == 32) format = AUDIO_S32LSB;
        if (coding == 3 && bits == 32) format = AUDIO_F32LSB;
        if (format == 0 || channels < 1 || channels > 2 || frequency < 8000 || frequency > 192000) return result;
        return {frequency, format, channels};
    }
    return result;
}

bool OpenDevice(const char* driver, const MixFormat& mix) {
    if (!driver) RouteAlsaMessagesToLog();
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // About 23 ms of sound per mixing pass, whatever the rate. The dummy
    // driver (headless runs) hears nothing and mixes passes of about 3 ms:
    // closing the device waits out the passes under way, about 65 ms at the
    // full size, which would be most of a short headless run's exit.
    const bool dummy = driver && std::string_view(driver) == "dummy";
    const int chunk = (mix.frequency >= 32000 ? 1024 : 512) / (dummy ? 8 : 1);
    // Float samples: the voices add up without clipping (SDL sums floats
    // unclamped), so the limiter after the mix sees the true sum and brings it
    // under full scale before SDL converts it for the sound card.
    if (Mix_OpenAudio(mix.frequency, AUDIO_F32SYS, mix.channels, chunk) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Runs on the mixer's thread after every mixing pass; the limiter is only
// touched there while it is installed.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    auto* const samples = reinterpret_cast<float*>(stream);
    static_cast<MixLimiter*>(limiter)->Process(std::span(samples, static_cast<size_t>(bytes) / sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {}

bool AudioSystem::deviceOpen() {
    OpenDeviceFor(nullptr);
    return open_;
}

void AudioSystem::OpenDeviceFor(const std::filesystem::path* firstClip) {
    if (deviceTried_) return;
    deviceTried_ = true;
    if (!runtime_.options().audioDevice) return;  // silent: clips are only measured
    // The mixer plays at the first clip's own rate and format, so clips made
    // alike are used as they are, without converting every one of them.
    const MixFormat mix = firstClip ? FormatOf(*firstClip) : MixFormat{};
    const bool headless = runtime_.options().headless;
    open_ = OpenDevice(headless ? "dummy" : nullptr, mix);
    if (!open_ && !headless) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "); playing silently");
        open_ = OpenDevice("dummy", mix);
    }
    if (!open_) {
        Log::Error(std::string("audio could not start: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kInitialChannels);
    channelOwners_.assign(kInitialChannels, 0);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_F32SYS) {
        limiter_ = std::make_unique<MixLimiter>(frequency, channels, kMixSettings);
        Mix_SetPostMix(LimitMix, limiter_.get());
    } else {
        Log::Warning("the mixer does not mix in float; sounds are not limited");
    }
}

AudioSystem::~AudioSystem() {
    sources_.clear();
    clips_.clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double AudioSystem::now() const { return runtime_.time().unscaledTime; }

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& relativePath) {
    if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
    const std::filesystem::path file = runtime_.resources().PathOf(relativePath);
    OpenDeviceFor(&file);
    std::shared_ptr<const AudioClip> clip =
        runtime_.options().audioDevice ? AudioClip::Load(file) : AudioClip::Measure(file);
    if (clip) clips_.emplace(relativePath, clip);
    return clip;
}

AudioSystem::Channel AudioSystem::StartVoice(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return {};
    // Every voice loops on the mixer; one that should not is given an expiry
    // at the end of its pass, which can later be lifted or moved (SetLoop).
    int index = Mix_PlayChannel(-1, clip.chunk(), -1);
    while (index < 0 && static_cast<int>(channelOwners_.size()) < kMaxChannels) {
        const int more = static_cast<int>(channelOwners_.size()) * 2;
        Mix_AllocateChannels(more);
        channelOwners_.resize(static_cast<size_t>(more), 0);
        index = Mix_PlayChannel(-1, clip.chunk(), -1);
    }
    if (index < 0) {
        Log::Warning("every sound channel is busy; '" + clip.name() + "' is not heard");
        return {};
    }
    Mix_Volume(index, MixerVolume(volume));
    const Channel channel{index, nextToken_++};
    channelOwners_[static_cast<size_t>(index)] = channel.token;
    if (!loop) ExpireVoice(channel, clip.length());
    return channel;
}

bool AudioSystem::Owns(const Channel& channel) const {
    return open_ && channel.index >= 0 && static_cast<size_t>(channel.index) < channelOwners_.size() &&
           channelOwners_[static_cast<size_t>(channel.index)] == channel.token;
}

void AudioSystem::ExpireVoice(const Channel& channel, float seconds) {
    if (!Owns(channel)) return;
    // Rounded down, so a pass is never followed by the start of the next one.
    Mix_ExpireChannel(channel.index, seconds < 0.f ? -1 : std::max(1, static_cast<int>(seconds * 1000.f)));
}

void AudioSystem::StopVoice(const Channel& channel) {
    if (!Owns(channel)) return;
    Mix_HaltChannel(channel.index);
    channelOwners_[static_cast<size_t>(channel.index)] = 0;
}

void AudioSystem::SetVoiceVolume(const Channel& channel, float volume) {
    if (Owns(channel)) Mix_Volume(channel.index, MixerVolume(volume));
}

float AudioSystem::HeardVolume(const Channel& channel) const {
    if (!Owns(channel)) return 0.f;
    return static_cast<float>(Mix_Volume(channel.index, -1)) / MIX_MAX_VOLUME;
}

void AudioSystem::Track(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(source);
}

void AudioSystem::OnUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    const double t = now();
    for (const Ref<AudioSource>& s : sources_) s->EndFinishedVoices(t);
}

}  // namespace engine
