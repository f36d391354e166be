#pragma once
// A component that plays sounds: its own clip (Play, Stop, loop) and any
// number of overlapping one-shot sounds (PlayOneShot), all at the source's
// volume and silenced together by its mute.
//
// Whether it is playing follows game time (unscaled): a clip started at time
// t sounds until t + its length, whatever the sound device does, so
// deterministic runs can rely on it. Pausing the game (time scale 0) does not
// pause sound.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// One sound of a source that is still playing.
struct AudioVoiceInfo {
    std::string clipName;
    float volume;  // volume asked for: source volume x one-shot scale, 0..1
    float heard;   // volume the mixer plays it at (0 while muted or without a device)
    bool oneShot;
    double startedAt;  // unscaled game time
};

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip does not stop what is playing; the next Play uses it.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Silences the source without changing its volume; sounds go on silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Plays the source's clip from its start (restarting it if it plays).
    void Play();
    // Stops the clip and every one-shot sound.
    void Stop();
    // The clip or a one-shot sound is playing.
    bool isPlaying() const;
    // Plays `clip` once at volume x `volumeScale`, over whatever plays already.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);

    std::vector<AudioVoiceInfo> Voices() const;

    void OnDisable() override { Stop(); }

    // Called by the audio system every frame.
    void EndFinishedVoices(double now);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioSystem::Channel channel;
        float scale;
        bool oneShot;
        bool looping;
        double startedAt;
        double endsAt;  // unscaled game time; infinity while looping
    };
    AudioSystem& Audio();
    Voice StartVoice(std::shared_ptr<const AudioClip> clip, float scale, bool oneShot, bool looping);
    float Effective(const Voice& v) const;
    void ApplyVolumes();
    double Now() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    std::vector<Voice> voices_;
};

}  // namespace engine
