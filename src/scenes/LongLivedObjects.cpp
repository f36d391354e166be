#include "scenes/LongLivedObjects.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "services/AndroidNotifcationController.h"
#include "services/GPGController.h"
#include "services/RewardedVideo.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"

namespace zb {

void EnsureLongLivedObjects(engine::Runtime& runtime) {
    // Created in the order of the start-up, since their first frames run in
    // creation order: the game state loads (or makes) the save file and
    // detects the language, the sound manager starts the menu music, the
    // advertising client starts, the player is signed in to the game
    // services, and the reminders of an earlier run are cancelled. The home
    // scene's daily key check comes after all of them.
    if (!EstadoJuego::estadoJuego()) runtime.CreateObject("EstadoJuego").AddComponent<EstadoJuego>();
    if (!SoundManager::soundManager()) {
        // Its two channels are made on its first frame.
        SoundManager& sound = runtime.CreateObject("SoundManager").AddComponent<SoundManager>();
        engine::AudioSystem& audio = runtime.System<engine::AudioSystem>();
        sound.mainBGM = audio.LoadClip("audio/music_menu.wav");
        sound.gameBGM = audio.LoadClip("audio/music_level.wav");
        sound.audioMenuButton = audio.LoadClip("audio/menu_button.wav");
    }
    // The advertising client, between the music and the sign-in.
    if (!RewardedVideo::rewardedVideoInstance()) runtime.CreateObject("RewardedVideo").AddComponent<RewardedVideo>();
    // The game state reports the total score to the leaderboard only after a
    // level is won, so the leaderboard may come after it.
    if (!GPGController::gpgController()) runtime.CreateObject("GPGController").AddComponent<GPGController>();
    if (!AndroidNotifcationController::androidNotificationController()) {
        runtime.CreateObject("AndroidNotifcationController").AddComponent<AndroidNotifcationController>();
    }
}

}  // namespace zb
