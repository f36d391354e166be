#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int MixerVolume(float volume) { return static_cast<int>(std::lround(math::Clamp01(volume) * MIX_MAX_VOLUME)); }

bool OpenDevice(const char* driver) {
    if (!driver) RouteAlsaMessagesToLog();
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    if (!runtime.options().audioDevice) return;  // silent: clips are only measured
    const bool headless = runtime.options().headless;
    open_ = OpenDevice(headless ? "dummy" : nullptr);
    if (!open_ && !headless) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "); playing silently");
        open_ = OpenDevice("dummy");
    }
    if (!open_) {
        Log::Error(std::string("audio could not start: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kInitialChannels);
    channelOwners_.assign(kInitialChannels, 0);
}

AudioSystem::~AudioSystem() {
    sources_.clear();
    clips_.clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double AudioSystem::now() const { return runtime_.time().unscaledTime; }

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& relativePath) {
    if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
    const std::filesystem::path file = runtime_.resources().PathOf(relativePath);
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
