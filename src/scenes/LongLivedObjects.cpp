#include "scenes/LongLivedObjects.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "services/GPGController.h"
#include "services/RewardedVideo.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"

namespace zb {

void EnsureLongLivedObjects(engine::Runtime& runtime) {
    // The leaderboard first: the game state reports the total score to it.
    if (!GPGController::gpgController()) runtime.CreateObject("GPGController").AddComponent<GPGController>();
    if (!EstadoJuego::estadoJuego()) runtime.CreateObject("EstadoJuego").AddComponent<EstadoJuego>();
    if (!RewardedVideo::rewardedVideoInstance()) runtime.CreateObject("RewardedVideo").AddComponent<RewardedVideo>();
    if (!SoundManager::soundManager()) {
        // Its two channels are made on its first frame.
        SoundManager& sound = runtime.CreateObject("SoundManager").AddComponent<SoundManager>();
        engine::AudioSystem& audio = runtime.System<engine::AudioSystem>();
        sound.mainBGM = audio.LoadClip("audio/music_menu.wav");
        sound.gameBGM = audio.LoadClip("audio/music_level.wav");
        sound.audioMenuButton = audio.LoadClip("audio/menu_button.wav");
    }
}

}  // namespace zb
