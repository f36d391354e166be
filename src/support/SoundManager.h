#pragma once
// The one owner of the game's two audio channels: a music channel looping
// one of two background tracks (menu and level), and an effects channel on
// which every sound effect and button click plays as an overlapping one-shot
// sound. It applies and toggles the two mute settings kept in the game state
// and cross-fades between the two tracks. The mute settings are the
// player's preferences (PlayerPreferences, kept and saved by the game state).
//
// One instance lives for the whole run (the first created; later ones
// destroy their object) and is reached through SoundManager::soundManager().
// The clips, the two channels and the music channel's starting volume are
// set on its scene object; a channel left unset is made on the first frame
// (the music one at the menu music's volume).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "support/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace zb {

class PlayerPreferences;

class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kBusyChannelReduction = 0.15f;  // playSfx over a sounding channel
    static constexpr float kMusicVolumeStep = 0.01f;
    static constexpr float kMusicStepSeconds = 0.5f;  // real time, so pausing does not hold a fade
    static constexpr float kMenuMusicVolume = 0.08f;

    // The single instance, or nullptr.
    static SoundManager* soundManager() { return instance_.Get(); }

    engine::Ref<engine::AudioSource> sourceSfx;
    engine::Ref<engine::AudioSource> sourceMusic;
    Clip audioMenuButton;
    Clip mainBGM;  // menu music (home and level selection)
    Clip gameBGM;  // level music

    void Awake() override;
    // Mutes the channels the saved settings ask for and starts the menu music.
    void Start() override;
    void OnApplicationQuit() override;

    // Plays `clip` once on the effects channel, 0.15 quieter when the channel
    // is already sounding. Nothing is interrupted.
    void playSfx(Clip clip, float volume);
    // playSfx on the running sound manager; nothing without one or without a clip.
    static void PlaySfx(const Clip& clip, float volume);
    // The button click at `volume`, never reduced.
    void playMenuButton(float volume);
    // A sequence for the caller to run as its own: fades the music out in
    // steps of 0.01 every 0.5 s of real time, switches to the menu music
    // (`menu`) or the level music and fades in to `volume`. When that track
    // is already on the channel it only waits a frame; the volume stays.
    engine::Sequence ChangeMusic(bool menu, float volume);
    // Toggle the mute settings, act on the channel and save the game state.
    // Unmuting the music also brings the menu music back in.
    void MuteMusic();
    void MuteSfx();

private:
    void EnsureChannels();
    // The preferences whose `what` mute setting changes, with the channels
    // made; nullptr (logged) without a game state.
    PlayerPreferences* PreferencesForMuting(const char* what);
    static engine::Sequence SwitchMusic(engine::Ref<SoundManager> self, bool menu, float volume);

    static inline Singleton<SoundManager> instance_;
    // The music last asked for (menu or level, and its volume).
    bool wantedMenuMusic_ = true;
    float wantedMusicVolume_ = kMenuMusicVolume;
};

}  // namespace zb
