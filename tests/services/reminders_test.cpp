// Reminder notifications: the controller over a recording client (start-up,
// pause and resume, quit, the switch, the texts), and the desktop client's
// argument lists and its fallback where reminders are not available.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "services/Analytics.h"
#include "services/AndroidNotifcationController.h"
#include "services/DesktopNotificationClient.h"
#include "services/LocalNotifications.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/TestNotificationClient.h"
#include "state/EstadoJuego.h"
#include "tests/state/StateFields.h"

namespace zb {
namespace {

using engine::testing::Harness;
using namespace std::chrono;

// Checks the reminder controller against a client that records its calls, and the desktop client
// against a launcher that records argument lists, so no reminder is shown or scheduled on the
// machine. The fixture installs the recording services and the game state but leaves the
// controller to Start, because several tests set the language, the switch or the launching
// reminder first. Pause and resume sent through the runtime then drive the controller, and the
// tests read back the calls, sent and scheduled lists. The desktop tests further down use no
// controller and call their client directly.
class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = &LocalNotifications::Of(h.rt()).Install<TestNotificationClient>();
        analytics = &Analytics::Of(h.rt()).Install<MemoryAnalyticsRecorder>();
        state = &h.Create("EstadoJuego").AddComponent<EstadoJuego>();
    }
    void TearDown() override { h.rt().Shutdown(); }
    // Runs one frame after adding the component, so the controller's start-up is over when this
    // returns. A test may call it twice; the second controller then destroys itself, so its
    // reference must not be used.
    AndroidNotifcationController& Start() {
        auto& controller = h.Create("AndroidNotifcationController").AddComponent<AndroidNotifcationController>();
        h.Frames(1);
        return controller;
    }

    Harness h;
    // These three pointers are borrowed from objects living in h's runtime. SetUp fills them, and
    // they must not be used after TearDown.
    TestNotificationClient* client = nullptr;
    MemoryAnalyticsRecorder* analytics = nullptr;
    EstadoJuego* state = nullptr;
};

TEST_F(RemindersTest, StartClearsEverythingAndRegistersTheOneChannel) {
    Start();
    // The whole list is compared, so this fixes the order (clear first, then register) and also
    // shows that start-up schedules nothing.
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel default_channel"}));
    ASSERT_EQ(client->channels.size(), 1u);
    EXPECT_EQ(client->channels[0], AndroidNotifcationController::DefaultChannel());
    EXPECT_EQ(client->channels[0].name, "Default Channel");
    EXPECT_EQ(client->channels[0].description, "For generic notifications");
    EXPECT_EQ(static_cast<int>(client->channels[0].importance), 3);
    // No launching reminder was set on the client, so the event must be absent; the Spanish test
    // covers the opposite case.
    EXPECT_EQ(analytics->Count("Entra Por Notificación"), 0u);
}

TEST_F(RemindersTest, BackgroundSchedulesThreeAndForegroundCancelsThem) {
    Start();
    // Taken before the pause, so each fire time lies at least its full delay after it. Taken
    // afterwards, the lower bound below could fail by a fraction of a second.
    const auto before = system_clock::now();
    h.rt().SendApplicationPause(true);
    ASSERT_EQ(client->scheduled.size(), 3u);
    const int hours[] = {24, 48, 168};
    for (size_t i = 0; i < 3; ++i) {
        const auto& sent = client->sent[i];
        EXPECT_EQ(sent.channelId, "default_channel");
        EXPECT_EQ(sent.notification.title, "Zimble Bombs");
        // The cast cuts down to whole minutes. For the first reminder 24 * 60 = 1440, so 1440 to
        // 1449 minutes pass, which leaves room for a slow run.
        const auto ahead = duration_cast<minutes>(sent.notification.fireTime - before).count();
        EXPECT_GE(ahead, hours[i] * 60);
        EXPECT_LT(ahead, hours[i] * 60 + 10);
    }
    EXPECT_EQ(client->sent[0].notification.text, "Your zimble balls are waiting for you!");
    EXPECT_EQ(client->sent[2].notification.text, "Your zimble balls get desperate!");

    h.rt().SendApplicationPause(false);
    EXPECT_TRUE(client->scheduled.empty());
    // The last call names a single id, so resuming cancels reminder by reminder and does not use
    // CancelAllNotifications.
    EXPECT_EQ(client->calls.back(), "CancelNotification 3");
}

TEST_F(RemindersTest, QuitSchedulesOnceAndOnlyWhenNothingIsScheduled) {
    AndroidNotifcationController& controller = Start();
    controller.SendNotificationsOnApplicationQuit();
    EXPECT_EQ(client->scheduled.size(), 3u);
    controller.SendNotificationsOnApplicationQuit();  // the one-day reminder is already scheduled
    // A second round of scheduling would bring the sent list to six entries.
    EXPECT_EQ(client->sent.size(), 3u);
}

TEST_F(RemindersTest, TheSwitchOffSchedulesAndCancelsNothingButStartStillClears) {
    // Set before Start, so the start-up calls expected below are made with the switch already off.
    zb::StateFields(*state).notificationsEnabled = false;
    AndroidNotifcationController& controller = Start();
    h.rt().SendApplicationPause(true);
    h.rt().SendApplicationPause(false);
    controller.SendNotificationsOnApplicationQuit();
    // Only the two start-up calls are left: pause, resume and quit added none.
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"CancelAllNotifications", "RegisterNotificationChannel default_channel"}));
}

TEST_F(RemindersTest, SpanishTextsAndTheLaunchFromAReminder) {
    zb::StateFields(*state).languageDetected = 0;
    // Set before Start, so the controller finds a launching reminder as soon as it starts. The
    // event is then counted once, and the later pause does not add another.
    client->launchedBy = AndroidNotifcationController::Reminder(24, 0);
    Start();
    h.rt().SendApplicationPause(true);
    EXPECT_EQ(client->sent[0].notification.text, "¡Tus bolas zimbles te esperan!");
    EXPECT_EQ(client->sent[1].notification.text, "¡Tus bolas zimbles se desesperan!");
    EXPECT_EQ(analytics->Count("Entra Por Notificación"), 1u);
}

TEST_F(RemindersTest, ASecondControllerDestroysItself) {
    AndroidNotifcationController& first = Start();
    Start();
    EXPECT_EQ(AndroidNotifcationController::androidNotificationController(), &first);
    // One start-up makes two calls, so a duplicate that also started up would bring this to four.
    EXPECT_EQ(client->calls.size(), 2u);  // the duplicate did nothing
}

// The desktop client's programs, recorded instead of run.
struct DesktopClientFixture {
    // Both callbacks capture this, so a fixture must stay where it was built; copying or moving it
    // would leave them pointing at the old object.
    DesktopClientFixture() {
        DesktopNotificationClient::Setup setup;
        setup.available = true;
        setup.inBackground = false;
        setup.icon = "/opt/zb/icon.png";
        // Reads the member at each call, so a test moves the client's time just by changing now.
        setup.clock = [this] { return now; };
        setup.launcher = [this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return 0;
        };
        client = std::make_unique<DesktopNotificationClient>(std::move(setup));
    }
    // 20:00 UTC on 24 December 2026. A fixed start makes the delays exact, and the member is
    // initialised before the constructor's body hands out the clock.
    system_clock::time_point now = sys_days{2026y / 12 / 24} + 20h;
    std::vector<std::vector<std::string>> runs;
    std::unique_ptr<DesktopNotificationClient> client;
};

TEST(DesktopNotificationClient, SchedulesAUserTimerWithTheTextAsOneArgument) {
    DesktopClientFixture f;
    LocalNotification reminder;
    reminder.title = "Zimble Bombs";
    // Holds a semicolon, a command substitution, quotes and something that looks like an option. A
    // shell would act on these, so the text has to arrive unchanged as one argument.
    reminder.text = "Your balls; $(rm -rf ~) \"quoted\" -n";
    reminder.fireTime = f.now + 48h;
    const int32_t id = f.client->SendNotification(reminder, "default_channel");
    ASSERT_EQ(f.runs.size(), 1u);
    // The delay is given in seconds: 48 * 3600 = 172800. The "--" ends notify-send's options, so a
    // title or text starting with a dash is still read as text.
    EXPECT_EQ(f.runs[0],
              (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect",
                                        "--unit=zimblebombs-reminder-" + std::to_string(id), "--on-active=172800s",
                                        "--timer-property=AccuracySec=1min", "--description=Zimble Bombs reminder",
                                        "notify-send", "--app-name=Zimble Bombs", "--icon=/opt/zb/icon.png", "--",
                                        "Zimble Bombs", "Your balls; $(rm -rf ~) \"quoted\" -n"}));
    EXPECT_TRUE(f.client->IsScheduled(id));
    // 49 hours is past the 48-hour fire time. The clock alone makes the reminder count as no
    // longer scheduled; nothing was cancelled.
    f.now += 49h;
    EXPECT_FALSE(f.client->IsScheduled(id));  // fired meanwhile
}

TEST(DesktopNotificationClient, CancellingStopsTheTimers) {
    DesktopClientFixture f;
    LocalNotification reminder;
    reminder.fireTime = f.now + 24h;
    const int32_t id = f.client->SendNotification(reminder, "default_channel");
    f.client->CancelNotification(id);
    EXPECT_FALSE(f.client->IsScheduled(id));
    f.client->CancelNotification(id);  // already gone: nothing to stop
    f.client->CancelAllNotifications();
    // One run schedules, one stops the single timer and one stops all by pattern. The second
    // cancel of the same id adds none, while CancelAllNotifications runs its command even with no
    // reminder left.
    ASSERT_EQ(f.runs.size(), 3u);
    EXPECT_EQ(f.runs[1], (std::vector<std::string>{"systemctl", "--user", "stop", f.client->UnitName(id) + ".timer"}));
    EXPECT_EQ(f.runs[2], (std::vector<std::string>{"systemctl", "--user", "stop", "zimblebombs-reminder-*.timer"}));
}

TEST(DesktopNotificationClient, WhereRemindersAreUnavailableItLogsAndRunsNothing) {
    Harness h;  // headless
    DesktopNotificationClient::Setup setup = DesktopNotificationClient::ForRuntime(h.rt());
    EXPECT_FALSE(setup.available);
    int runs = 0;
    // Only the launcher is replaced; the rest stays as ForRuntime set it. The comma expression
    // counts the run and then returns 0.
    setup.launcher = [&runs](const std::vector<std::string>&) { return ++runs, 0; };
    DesktopNotificationClient client(std::move(setup));
    LocalNotification reminder;
    reminder.text = "Your zimble balls get desperate!";
    reminder.fireTime = system_clock::now() + 24h;
    client.CancelAllNotifications();
    const int32_t id = client.SendNotification(reminder, "default_channel");
    EXPECT_FALSE(client.IsScheduled(id));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(
        h.LogContains("reminders: headless runs schedule no desktop reminders; the reminder \"Your zimble balls get "
                      "desperate!\" is not scheduled"));
}

}  // namespace
}  // namespace zb
