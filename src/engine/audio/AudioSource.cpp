/*
 * Keeps a list of sounding voices and decides from unscaled game time, not from the mixer, which
 * of them still play. Starting a sound records its end time, takes a mixer channel from the audio
 * system and registers the source there, so that finished voices are dropped each frame. Volume,
 * mute and loop changes are carried over to the voices already in the list.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

AudioSystem& AudioSource::Audio() { return runtime().System<AudioSystem>(); }

double AudioSource::Now() const { return runtime().time().unscaledTime; }

// The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.5 and plays at 1.
float AudioSource::Effective(const Voice& v) const { return mute_ ? 0.f : math::Clamp01(volume_ * v.scale); }

void AudioSource::ApplyVolumes() {
    if (voices_.empty()) return;
    AudioSystem& audio = Audio();
    for (const Voice& v : voices_) audio.SetVoiceVolume(v.channel, Effective(v));
}

void AudioSource::SetVolume(float volume) {
    volume_ = math::Clamp01(std::isnan(volume) ? 0.f : volume);
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolumes();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    const double now = Now();
    for (Voice& v : voices_) {
        // A voice past its end may still be listed until the next cleanup; looping must not revive
        // it.
        if (v.oneShot || v.looping == loop || now >= v.endsAt) continue;
        v.looping = loop;
        if (loop) {
            v.endsAt = kForever;
            Audio().ExpireVoice(v.channel, -1.f);
        } else {
            // The pass under way is played to its end.
            const double length = v.clip->length();
            // A 2 s clip started at 10 and unlooped at 15 is 1 s into its third pass, so it ends
            // at 16. A zero length skips fmod, which would give NaN.
            const double intoPass = length > 0.0 ? std::fmod(now - v.startedAt, length) : 0.0;
            v.endsAt = now + (length - intoPass);
            Audio().ExpireVoice(v.channel, static_cast<float>(length - intoPass));
        }
    }
}

AudioSource::Voice AudioSource::StartVoice(std::shared_ptr<const AudioClip> clip, float scale, bool oneShot, bool looping) {
    const double now = Now();
    // Read before the clip is moved into the voice below.
    const double endsAt = looping ? kForever : now + clip->length();
    Voice v{std::move(clip), {}, scale, oneShot, looping, now, endsAt};
    AudioSystem& audio = Audio();
    // Without a channel the voice is still kept and counts as playing until its end time.
    v.channel = audio.StartVoice(*v.clip, Effective(v), looping);
    audio.Track(*this);
    return v;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("'" + gameObject().name() + "' has no clip to play");
        return;
    }
    EndFinishedVoices(Now());
    // Only the source's own clip is replaced; one-shots play on.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->oneShot) {
            Audio().StopVoice(it->channel);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    voices_.push_back(StartVoice(clip_, 1.f, false, loop_));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("'" + gameObject().name() + "' was asked to play a missing sound");
        return;
    }
    EndFinishedVoices(Now());
    voices_.push_back(StartVoice(std::move(clip), std::isnan(volumeScale) ? 0.f : volumeScale, true, false));
}

void AudioSource::Stop() {
    if (voices_.empty()) return;
    AudioSystem& audio = Audio();
    for (const Voice& v : voices_) audio.StopVoice(v.channel);
    voices_.clear();
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    for (const Voice& v : voices_) {
        if (now < v.endsAt) return true;
    }
    return false;
}

std::vector<AudioVoiceInfo> AudioSource::Voices() const {
    std::vector<AudioVoiceInfo> out;
    const double now = Now();
    for (const Voice& v : voices_) {
        if (now < v.endsAt) {
            // Leaves mute out, unlike Effective, so a muted voice still reports the volume asked
            // for.
            out.push_back({v.clip->name(), math::Clamp01(volume_ * v.scale),
                           runtime().System<AudioSystem>().HeardVolume(v.channel), v.oneShot, v.startedAt});
        }
    }
    return out;
}

void AudioSource::EndFinishedVoices(double now) {
    if (voices_.empty()) return;
    AudioSystem& audio = Audio();
    // The channel is halted before its voice is forgotten; an infinite end time never gets here.
    std::erase_if(voices_, [&](const Voice& v) {
        if (now < v.endsAt) return false;
        audio.StopVoice(v.channel);
        return true;
    });
}

}  // namespace engine
