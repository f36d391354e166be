// The start-up: the game state is loaded, the menu music plays and the
// player is signed in before the reminders of an earlier run are cancelled;
// the home screen's key check then runs against the server.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/web/WebClient.h"
#include "scenes/KeyPanel.h"
#include "scenes/LongLivedObjects.h"
#include "services/GameServices.h"
#include "services/LocalNotifications.h"
#include "services/MakerWebServer.h"
#include "services/TestGameServicesClient.h"
#include "services/TestNotificationClient.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"
#include "tests/server/LocalMakerServer.h"

namespace zb {
namespace {

TEST(StartUp, RemindersAreCancelledAfterStateMusicAndSignIn) {
    testing::LocalMakerServer server(zbserver::ServerFault::HoldAnswers);
    ASSERT_TRUE(server.Start());
    engine::testing::Harness h;
    auto& services = GameServices::Of(h.rt()).Install<TestGameServicesClient>();
    auto& notifications = LocalNotifications::Of(h.rt()).Install<TestNotificationClient>();
    MakerWebServer::Of(h.rt()).UseServer(server.url(), server.certificate());

    bool stateLoaded = false, musicPlaying = false, signedIn = false;
    notifications.onCancelAll = [&] {
        stateLoaded = EstadoJuego::estadoJuego() != nullptr;
        const SoundManager* sound = SoundManager::soundManager();
        musicPlaying = sound && sound->sourceMusic && sound->sourceMusic->isPlaying();
        signedIn = services.authenticateCalls == 1;
    };
    EnsureLongLivedObjects(h.rt());
    // The home scene is built after them, as a scene load does.
    engine::GameObject& canvas = h.Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    BuildKeyPanel(h.rt(), canvas);
    h.Frames(1);

    EXPECT_TRUE(stateLoaded);
    EXPECT_TRUE(musicPlaying);
    EXPECT_TRUE(signedIn);
    ASSERT_EQ(notifications.calls.size(), 2u);
    EXPECT_EQ(notifications.calls[0], "CancelAllNotifications");
    server.server().ReleaseHeldAnswers();
    ASSERT_TRUE(engine::web::WebClient::Of(h.rt()).WaitForTransfers(std::chrono::seconds(20)));
    h.Frames(2);
    EXPECT_TRUE(EstadoJuego::estadoJuego()->levelKeysChecked);
    h.rt().Shutdown();
}

}  // namespace
}  // namespace zb
