// The home scene with its key panel and the reminders: the daily check runs
// when the home starts, the key button shows the fragments owned, and
// quitting (the quit panel or closing the window) schedules the reminders
// before the app closes.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/Image.h"
#include "engine/web/WebClient.h"
#include "frontend/HomeController.h"
#include "frontend/LevelKeysController.h"
#include "frontend/QuitConfirmation.h"
#include "services/LocalNotifications.h"
#include "services/MakerWebServer.h"
#include "services/TestNotificationClient.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

using zb::LevelKeysController;
using zb::TestNotificationClient;

bool Lit(const LevelKeysController& keys, size_t i) { return keys.keyPartImages[i]->color() == engine::Color::White(); }

TEST(HomeKeys, TheHomeRunsTheDailyCheckAndTheKeyButtonShowsTheFragments) {
    zb::testing::LocalMakerServer server;
    ASSERT_TRUE(server.Start());
    FrontEnd f;
    zb::MakerWebServer::Of(f.rt()).UseServer(server.url(), server.certificate());
    f.Load("HomeScene");
    ASSERT_TRUE(engine::web::WebClient::Of(f.rt()).WaitForTransfers(std::chrono::seconds(20)));
    f.h.Seconds(4.f);
    LevelKeysController& keys = f.Controller<LevelKeysController>("LevelKeys");
    EXPECT_EQ(f.state().concurrentDays, 1);
    EXPECT_TRUE(Lit(keys, 0));

    f.Tap(f.Object("Canvas/KeyPanel/Close"));
    EXPECT_FALSE(keys.keyPanel->activeSelf());
    EXPECT_FALSE(Lit(keys, 0));
    zb::StateFields(f.state()).concurrentDays = 2;
    f.Tap(f.Object("Canvas/Buttons/KeysButton"));
    f.h.Seconds(4.f);
    EXPECT_TRUE(keys.keyPanel->activeSelf());
    EXPECT_TRUE(Lit(keys, 0) && Lit(keys, 1));
    EXPECT_FALSE(Lit(keys, 2));
}

TEST(HomeReminders, QuittingThroughThePanelSchedulesTheThreeRemindersFirst) {
    FrontEnd f;
    auto& notifications = zb::LocalNotifications::Of(f.rt()).Install<TestNotificationClient>();
    f.Load("HomeScene");
    f.Back();
    ASSERT_TRUE(f.Controller<zb::HomeController>("HomeController").exitPanel->activeSelf());
    f.Tap(f.Object("Canvas/ExitPanel/Card/Quit"));
    EXPECT_EQ(notifications.scheduled.size(), 3u);
    EXPECT_FALSE(f.rt().app().quitRequested());  // scheduled before the app quits
    f.h.Seconds(1.f);
    EXPECT_TRUE(f.rt().app().quitRequested());
}

TEST(HomeReminders, ClosingTheWindowSchedulesThemAndComingBackCancelsThem) {
    FrontEnd f;
    auto& notifications = zb::LocalNotifications::Of(f.rt()).Install<TestNotificationClient>();
    f.Load("HomeScene");
    zb::TreatWindowCloseAsQuit(f.rt());
    f.rt().app().RequestClose();
    EXPECT_EQ(notifications.scheduled.size(), 3u);
    f.rt().SendApplicationPause(false);  // the player is back
    EXPECT_TRUE(notifications.scheduled.empty());
}

}  // namespace
}  // namespace zbtest
