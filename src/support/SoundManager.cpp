#include "support/SoundManager.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/PlayerPreferences.h"

namespace zb {

namespace {

// Volumes move in steps of 0.01 from values such as 0.08, which single
// precision does not hold exactly: 0.08 - 8 x 0.01 is a hair above 0 and
// 8 x 0.01 a hair below 0.08. Within this margin a fade counts as arrived, so
// it takes the steps the volumes ask for instead of one more.
constexpr float kVolumeMargin = 1e-4f;

}  // namespace

void SoundManager::Awake() { instance_.Claim(*this); }

void SoundManager::OnApplicationQuit() { instance_.Release(*this); }

// Fills in only what is missing, so it can be called before each use. Effects may be requested
// before Start has run, and the callers dereference the channels without a check.
void SoundManager::EnsureChannels() {
    if (!sourceSfx) sourceSfx.Reset(&gameObject().AddComponent<engine::AudioSource>());
    if (!sourceMusic) {
        engine::AudioSource& music = gameObject().AddComponent<engine::AudioSource>();
        music.SetVolume(kMenuMusicVolume);
        sourceMusic.Reset(&music);
    }
}

void SoundManager::Start() {
    if (!instance_.Is(*this)) return;  // a duplicate on its way out
    EnsureChannels();
    if (const PlayerPreferences* preferences = PlayerPreferences::Current()) {
        if (preferences->MusicMuted()) sourceMusic->SetMute(true);
        if (preferences->SfxMuted()) sourceSfx->SetMute(true);
    } else {
        engine::Log::Warning("SoundManager: no game state; the mute settings are not applied");
    }
    if (!mainBGM) engine::Log::Warning("SoundManager: no menu music set");
    if (!gameBGM) engine::Log::Warning("SoundManager: no level music set");
    if (!audioMenuButton) engine::Log::Warning("SoundManager: no button click set");
    sourceMusic->SetClip(mainBGM);
    if (mainBGM) sourceMusic->Play();
    sourceMusic->SetLoop(true);
}

void SoundManager::playSfx(Clip clip, float volume) {
    EnsureChannels();
    // The reduction is applied once, however many sounds overlap: 0.5 becomes 0.35.
    const float heard = sourceSfx->isPlaying() ? volume - kBusyChannelReduction : volume;
    sourceSfx->PlayOneShot(std::move(clip), heard);
}

void SoundManager::PlaySfx(const Clip& clip, float volume) {
    if (!clip) return;
    if (SoundManager* sound = soundManager()) sound->playSfx(clip, volume);
}

void SoundManager::playMenuButton(float volume) {
    EnsureChannels();
    sourceSfx->PlayOneShot(audioMenuButton, volume);
}

engine::Sequence SoundManager::ChangeMusic(bool menu, float volume) {
    // Unmuting brings back the music of the screen the player is on.
    wantedMenuMusic_ = menu;
    wantedMusicVolume_ = volume;
    return SwitchMusic(engine::Ref<SoundManager>(*this), menu, volume);
}

engine::Sequence SoundManager::SwitchMusic(engine::Ref<SoundManager> self, bool menu, float volume) {
    // The sound manager or its channel may go away while the caller runs
    // this: every step looks them up again.
    auto channel = [&self]() -> engine::AudioSource* { return self ? self->sourceMusic.Get() : nullptr; };
    if (!channel()) co_return;
    const Clip wanted = menu ? self->mainBGM : self->gameBGM;
    if (channel()->clip() == wanted) {
        co_await engine::Wait::NextFrame();
        co_return;
    }
    // From 0.08 this takes eight steps, about 4 s of real time; fading in to 0.08 takes as long
    // again.
    while (channel()->volume() > kVolumeMargin) {
        channel()->SetVolume(channel()->volume() - kMusicVolumeStep);
        co_await engine::Wait::RealSeconds(kMusicStepSeconds);
        if (!channel()) co_return;
    }
    // Clears the remainder that the margin lets through, so the new track starts from exact
    // silence.
    channel()->SetVolume(0.f);
    channel()->SetClip(wanted);
    if (wanted) channel()->Play();
    channel()->SetLoop(true);
    while (channel()->volume() < volume - kVolumeMargin) {
        channel()->SetVolume(channel()->volume() + kMusicVolumeStep);
        co_await engine::Wait::RealSeconds(kMusicStepSeconds);
        if (!channel()) co_return;
    }
}

PlayerPreferences* SoundManager::PreferencesForMuting(const char* what) {
    PlayerPreferences* preferences = PlayerPreferences::Current();
    if (!preferences) {
        engine::Log::Warning(std::string("SoundManager: no game state; the ") + what + " mute cannot be changed");
        return nullptr;
    }
    EnsureChannels();
    return preferences;
}

void SoundManager::MuteMusic() {
    PlayerPreferences* preferences = PreferencesForMuting("music");
    if (!preferences) return;
    const bool muted = preferences->ToggleMusicMuted();
    sourceMusic->SetMute(muted);
    if (!muted) StartSequence(ChangeMusic(wantedMenuMusic_, wantedMusicVolume_));
}

void SoundManager::MuteSfx() {
    PlayerPreferences* preferences = PreferencesForMuting("effects");
    if (!preferences) return;
    sourceSfx->SetMute(preferences->ToggleSfxMuted());
}

}  // namespace zb
