#pragma once
// The audio device and the sounds playing on it.
//
// The device opens when the first clip is loaded (or deviceOpen() is
// asked), at that clip's own sample rate, sample format and channel count
// when it is a WAV file, so that clips made alike need no conversion; other
// clips are converted to it as they load. Headless runs (tests, the
// autoplay player) open SDL's dummy driver, which consumes sound in real time
// without a sound card; a window run falls back to it when no real device
// opens. A runtime made without an audio device (RuntimeOptions::audioDevice)
// opens nothing and measures its clips instead of decoding them: voices come
// and go in game time exactly as with a device, but nothing is heard. Clips
// are loaded once per path and shared.
//
// The mixer mixes in float; after each pass the whole mix is raised by a
// fixed gain and limited just below full scale (MixLimiter), so many sounds
// at once never clip.
//
// Each sound that plays is a voice on a mixer channel. Whether a voice is
// still sounding is decided by game time (unscaled), not by the mixer, so a
// deterministic run sees each clip last exactly its length; the system halts
// a voice's channel once its time is over.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixLimiter.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;
class Runtime;

class AudioSystem : public EngineSystem {
public:
    // The gain of the whole mix and its limit. Clips are mastered for the
    // gain: a clip whose peak times its playing volume times this gain stays
    // under the ceiling is heard exactly as mastered.
    static inline const MixLimiter::Settings kMixSettings{
        .mixGain = 3.9810717f,  // +12 dB, as tools/soundgen masters the clips for
        .ceiling = 0.891f,      // -1 dBFS
        .lookaheadSeconds = 0.002f,
        .releaseSeconds = 0.08f,
    };

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // Opens the device (at the default 44.1 kHz 16-bit stereo) if no clip
    // has opened it yet; true when it is open.
    bool deviceOpen();
    // The clip at `relativePath` under the asset root, loaded on first use;
    // nullptr (logged) when it cannot be loaded.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& relativePath);

    // --- used by AudioSource -----------------------------------------------
    struct Channel {
        int index = -1;      // mixer channel, -1 when none could be had
        uint64_t token = 0;  // identifies this voice on that channel
    };
    // Starts `clip` on a free channel at `volume` (0..1). A looping voice
    // repeats until stopped; otherwise it is halted after `seconds`.
    Channel StartVoice(const AudioClip& clip, float volume, bool loop);
    // Halts the voice after `seconds` of real time (a negative value: never).
    void ExpireVoice(const Channel& channel, float seconds);
    void StopVoice(const Channel& channel);
    void SetVoiceVolume(const Channel& channel, float volume);
    // The mixer volume of the voice, 0..1 (0 when it has no channel).
    float HeardVolume(const Channel& channel) const;
    void Track(AudioSource& source);

    double now() const;
    void OnUpdate() override;

private:
    bool Owns(const Channel& channel) const;
    // Opens the device once, at `firstClip`'s format when one is given.
    void OpenDeviceFor(const std::filesystem::path* firstClip);

    Runtime& runtime_;
    bool open_ = false;
    bool deviceTried_ = false;
    bool initialisedSdl_ = false;
    uint64_t nextToken_ = 1;
    std::vector<uint64_t> channelOwners_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::vector<Ref<AudioSource>> sources_;
    std::unique_ptr<MixLimiter> limiter_;  // installed on the mixer while the device is open
};

}  // namespace engine
