/*
 * Plays music and effects through a SoundManager and checks volumes, tracks and mute settings as
 * time is stepped by hand. SoundRig builds the game state first, then the manager with its two
 * channels and clips, and runs the frame that starts the menu music. Effects are called directly,
 * while ChangeMusic returns a sequence that another component has to start and that moves on as
 * the harness advances. Mute settings go through the game state to the save file, so a second run
 * finds them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/Harness.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"

namespace {

using engine::AudioSource;
using engine::testing::Harness;
using zb::EstadoJuego;
using zb::SoundManager;

// Has no behaviour of its own; it stands in for the screen controllers that start the music
// sequences.
class Driver : public engine::Component {};

// A running game's long-lived pair: the game state, then the sound manager
// with its two channels and clips as the scenes set them.
struct SoundRig {
    explicit SoundRig(Harness& h) : h(h) {
        state = &h.Create("EstadoJuego").AddComponent<EstadoJuego>();
        engine::GameObject& object = h.Create("SoundManager");
        sound = &object.AddComponent<SoundManager>();
        sfx = &object.AddComponent<AudioSource>();
        music = &object.AddComponent<AudioSource>();
        music->SetVolume(SoundManager::kMenuMusicVolume);
        auto& audio = h.rt().System<engine::AudioSystem>();
        // The channels are set before the first frame, because a manager that finds them unset
        // then makes its own.
        sound->sourceSfx.Reset(sfx);
        sound->sourceMusic.Reset(music);
        sound->mainBGM = audio.LoadClip("audio/music_menu.wav");
        sound->gameBGM = audio.LoadClip("audio/music_level.wav");
        sound->audioMenuButton = audio.LoadClip("audio/menu_button.wav");
        woosh = audio.LoadClip("audio/woosh.wav");  // 0.55 s
        hit = audio.LoadClip("audio/hit.wav");      // 0.22 s
        EXPECT_TRUE(sound->mainBGM && sound->gameBGM && sound->audioMenuButton && woosh && hit);
        // The manager starts on this frame: the menu music begins and the saved mute settings take
        // effect.
        h.Frames(1);
    }
    std::string track() const { return music->clip() ? music->clip()->name() : "<none>"; }

    Harness& h;
    EstadoJuego* state;
    SoundManager* sound;
    AudioSource* sfx;
    AudioSource* music;
    SoundManager::Clip woosh, hit;
};

// Takes the last voice in the list as the newest. -1 means that nothing is sounding, which keeps
// it apart from a voice played at volume 0.
float LastVoiceVolume(const AudioSource& source) {
    const auto voices = source.Voices();
    return voices.empty() ? -1.f : voices.back().volume;
}

TEST(SoundManagerTest, FirstFrameLoopsTheMenuMusicAndALaterManagerRemovesItself) {
    Harness h;
    SoundRig rig(h);
    EXPECT_EQ(SoundManager::soundManager(), rig.sound);
    EXPECT_EQ(rig.track(), "music_menu");
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_TRUE(rig.music->loop());
    EXPECT_FALSE(rig.music->mute());

    // The reference turns false once its object is destroyed, which is how the test sees the
    // second manager go.
    engine::Ref<engine::GameObject> duplicate(h.Create("SoundManager (2)"));
    duplicate->AddComponent<SoundManager>();
    h.Frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SoundManager::soundManager(), rig.sound);

    h.rt().scenes().Register("LevelSelection", [](engine::Runtime&) {});
    h.rt().scenes().LoadScene("LevelSelection");
    EXPECT_EQ(SoundManager::soundManager(), rig.sound);  // it survives scene changes
    h.Seconds(20.f);
    EXPECT_TRUE(rig.music->isPlaying());  // looping past the track's 16 s
}

TEST(SoundManagerTest, EffectsPlay015QuieterWhileTheChannelSoundsButTheClickNever) {
    Harness h;
    SoundRig rig(h);
    rig.sound->playSfx(rig.woosh, 0.7f);
    EXPECT_FLOAT_EQ(LastVoiceVolume(*rig.sfx), 0.7f);
    h.Seconds(0.1f);
    rig.sound->playSfx(rig.hit, 0.7f);  // the woosh still sounds
    // 0.7 less 0.15, because the channel was sounding when the effect began.
    EXPECT_FLOAT_EQ(LastVoiceVolume(*rig.sfx), 0.55f);
    rig.sound->playMenuButton(0.7f);
    EXPECT_FLOAT_EQ(LastVoiceVolume(*rig.sfx), 0.7f);
    EXPECT_EQ(rig.sfx->Voices().size(), 3u);  // overlapping, nothing interrupted

    h.Seconds(0.6f);  // all over
    ASSERT_FALSE(rig.sfx->isPlaying());
    rig.sound->playSfx(rig.hit, 0.1f);
    EXPECT_FLOAT_EQ(LastVoiceVolume(*rig.sfx), 0.1f);
    // The hit before it still sounds, so 0.1 - 0.15 would be negative. The voice is held at 0 but
    // still added; otherwise the last volume would still read 0.1.
    rig.sound->playSfx(rig.hit, 0.1f);  // a reduction below zero is silence
    EXPECT_FLOAT_EQ(LastVoiceVolume(*rig.sfx), 0.f);
}

TEST(SoundManagerTest, ChangeToTheLevelMusicFadesEightStepsDownAndFourUpOnRealTime) {
    Harness h;
    SoundRig rig(h);
    auto& controller = h.Create("GameController").AddComponent<Driver>();
    h.rt().time().timeScale = 0.f;  // the fade ignores pausing
    // Steps of 0.01 come half a second apart. From 0.08 the eight steps down fall at 0 to 3.5 s;
    // the track changes at 4 s with the first step up, and the fourth at 5.5 s reaches 0.04. One
    // more wait ends the sequence at 6 s.
    const auto change = controller.StartSequence(rig.sound->ChangeMusic(false, 0.04f));
    EXPECT_NEAR(rig.music->volume(), 0.07f, 1e-6f);  // the first step at once

    h.Seconds(3.9f);
    EXPECT_EQ(rig.track(), "music_menu");
    EXPECT_NEAR(rig.music->volume(), 0.f, 1e-6f);
    h.Seconds(0.15f);  // 4 s: eight steps down, then the switch and the first step up
    EXPECT_EQ(rig.track(), "music_level");
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_TRUE(rig.music->loop());
    EXPECT_NEAR(rig.music->volume(), 0.01f, 1e-6f);
    h.Seconds(1.5f);  // 5.55 s
    EXPECT_NEAR(rig.music->volume(), 0.04f, 1e-6f);
    EXPECT_TRUE(change.IsRunning());
    h.Seconds(0.5f);  // the last wait
    EXPECT_FALSE(change.IsRunning());
    EXPECT_NEAR(rig.music->volume(), 0.04f, 1e-6f);  // four steps up, not five
}

TEST(SoundManagerTest, ChangeToTheTrackAlreadyPlayingChangesNothing) {
    Harness h;
    SoundRig rig(h);
    // A volume no fade here would lead to, so any step taken would show.
    rig.music->SetVolume(0.5f);
    auto& home = h.Create("HomeController").AddComponent<Driver>();
    const auto change = home.StartSequence(rig.sound->ChangeMusic(true, 0.08f));
    // Even with nothing to do, the sequence ends on the next frame and not within the call that
    // starts it.
    EXPECT_TRUE(change.IsRunning());
    h.Frames(1);
    EXPECT_FALSE(change.IsRunning());
    EXPECT_FLOAT_EQ(rig.music->volume(), 0.5f);
    EXPECT_EQ(rig.track(), "music_menu");
}

TEST(SoundManagerTest, MusicMuteActsOnTheChannelSavesAndUnmutingBringsTheScreensMusicBack) {
    Harness h;
    SoundRig rig(h);
    rig.sound->MuteMusic();
    EXPECT_TRUE(rig.music->mute());
    EXPECT_TRUE(rig.state->muteMusic);
    EXPECT_TRUE(rig.music->isPlaying());  // silently

    // On the home screen the menu music is still on: sound returns at once,
    // at the channel's own volume.
    rig.music->SetVolume(0.05f);
    rig.sound->MuteMusic();
    EXPECT_FALSE(rig.music->mute());
    EXPECT_FALSE(rig.state->muteMusic);
    // Time enough for several fade steps, so an unwanted fade would have moved the volume away
    // from 0.05.
    h.Seconds(2.f);
    EXPECT_FLOAT_EQ(rig.music->volume(), 0.05f);

    // Muted and unmuted during a level (the pause menu's toggle): the level's
    // music comes back, not the menu's.
    auto& level = h.Create("GameController").AddComponent<Driver>();
    level.StartSequence(rig.sound->ChangeMusic(false, 0.04f));
    // Longer than the whole fade, so the level's track is settled before the mute is tried.
    h.Seconds(6.f);
    ASSERT_EQ(rig.track(), "music_level");
    // The call is a toggle: the first mutes, the second brings the sound back.
    rig.sound->MuteMusic();
    rig.sound->MuteMusic();
    // A switch to the wrong track would need several seconds of fading, so the check waits until
    // one would be over.
    h.Seconds(6.f);
    EXPECT_EQ(rig.track(), "music_level");
    EXPECT_FALSE(rig.music->mute());

    // Back on a menu, unmuting brings the menu music.
    level.StartSequence(rig.sound->ChangeMusic(true, 0.08f));
    h.Seconds(6.f);
    rig.sound->MuteMusic();
    rig.sound->MuteMusic();
    h.Seconds(6.f);
    EXPECT_EQ(rig.track(), "music_menu");
    EXPECT_NEAR(rig.music->volume(), 0.08f, 1e-6f);
}

TEST(SoundManagerTest, MuteSettingsSurviveARestartOfTheApp) {
    // The process number keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path data =
        std::filesystem::path(testing::TempDir()) / ("sound_manager_restart_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        Harness h({.dataFolder = data});
        SoundRig rig(h);
        rig.sound->MuteMusic();
        rig.sound->MuteSfx();
        EXPECT_TRUE(rig.sfx->mute());
        rig.sound->MuteSfx();
        EXPECT_FALSE(rig.sfx->mute());
        EXPECT_FALSE(rig.state->muteSfx);
        // The third toggle, on, off and on again, so the run ends with the effects muted as well.
        rig.sound->MuteSfx();
    }
    // The first run's manager must be gone, or the one in the next run would take itself for a
    // duplicate and be removed.
    EXPECT_EQ(SoundManager::soundManager(), nullptr);
    {
        Harness h({.dataFolder = data});
        SoundRig rig(h);
        // Nothing is muted in this run, so both settings can only come from the save file.
        EXPECT_TRUE(rig.music->mute());
        EXPECT_TRUE(rig.sfx->mute());
        EXPECT_TRUE(rig.music->isPlaying());
    }
    std::filesystem::remove_all(data);
}

TEST(SoundManagerTest, UnsetChannelsAreMadeOnTheFirstFrame) {
    Harness h;
    h.Create("EstadoJuego").AddComponent<EstadoJuego>();
    auto& sound = h.Create("SoundManager").AddComponent<SoundManager>();
    h.Frames(1);
    ASSERT_TRUE(sound.sourceSfx && sound.sourceMusic);
    // Music and effects are muted and turned down separately, so they cannot share a channel.
    EXPECT_NE(sound.sourceSfx.Get(), sound.sourceMusic.Get());
    EXPECT_FLOAT_EQ(sound.sourceMusic->volume(), SoundManager::kMenuMusicVolume);
    // With no clip to play, the manager logs it and still makes its channels.
    EXPECT_TRUE(h.LogContains("SoundManager: no menu music set"));
}

}  // namespace
