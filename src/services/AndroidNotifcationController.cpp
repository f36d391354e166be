/*
 * Schedules three reminders when the game is paused and withdraws them when it resumes. Awake
 * claims the shared instance, then Start clears old notifications, registers the channel and
 * prepares the texts. Pausing stamps the prepared reminders with fresh times and keeps the
 * returned ids, which resuming needs to cancel them.
 */
#include "services/AndroidNotifcationController.h"

#include <chrono>

#include "engine/core/Runtime.h"
#include "services/Analytics.h"
#include "services/LocalNotifications.h"
#include "support/PlayerPreferences.h"

namespace zb {

namespace {
std::chrono::system_clock::time_point Now() { return std::chrono::system_clock::now(); }
}  // namespace

void AndroidNotifcationController::Awake() { instance_.Claim(*this); }

void AndroidNotifcationController::OnApplicationQuit() { instance_.Release(*this); }

LocalNotificationService& AndroidNotifcationController::service() const {
    return LocalNotifications::Of(runtime()).service();
}

bool AndroidNotifcationController::NotificationsEnabled() const {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    // Without a preferences object the answer is no, so nothing is scheduled.
    return preferences && preferences->NotificationsAllowed();
}

NotificationChannel AndroidNotifcationController::DefaultChannel() {
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "For generic notifications";
    channel.importance = NotificationImportance::Default;
    channel.lockScreenVisibility = LockScreenVisibility::Private;
    return channel;
}

LocalNotification AndroidNotifcationController::Reminder(int hours, int32_t languageDetected) {
    const bool spanish = languageDetected == 0;
    LocalNotification reminder;
    reminder.title = "Zimble Bombs";
    // Only the 24-hour reminder has its own text; any other value, such as 48 or 168, gets the
    // second one.
    if (hours == kHours24) {
        reminder.text = spanish ? "¡Tus bolas zimbles te esperan!" : "Your zimble balls are waiting for you!";
    } else {
        reminder.text = spanish ? "¡Tus bolas zimbles se desesperan!" : "Your zimble balls get desperate!";
    }
    reminder.smallIcon = "app_icon_small";
    reminder.largeIcon = "app_icon_large";
    // A provisional time: SendNotifications overwrites it before the reminder goes out.
    reminder.fireTime = Now();
    return reminder;
}

void AndroidNotifcationController::Start() {
    if (!instance_.Is(*this)) return;  // a duplicate on its way out
    LocalNotificationService& notifications = service();
    notifications.CancelAllNotifications();
    defaultNotificationChanel = DefaultChannel();
    // Registered before anything is sent, since every reminder is sent to this channel's id.
    notifications.RegisterNotificationChannel(defaultNotificationChanel);
    CreateNotifications();
    if (notifications.LaunchNotification()) Analytics::Of(runtime()).Record("Entra Por Notificación");
}

void AndroidNotifcationController::CreateNotifications() {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    // Falls back to English without preferences. The texts are built once here, so a language
    // change later in the run does not reach them.
    const int32_t language = preferences ? preferences->DisplayLanguage() : PlayerPreferences::kEnglish;
    notification24h = Reminder(kHours24, language);
    notification48h = Reminder(kHours48, language);
    notification168h = Reminder(kHours168, language);
}

// Times count from the moment of sending: a pause on Monday at noon gives reminders 24, 48 and 168
// hours later, the last a full week on. Each call overwrites the stored ids, so reminders from an
// earlier call can no longer be cancelled through them.
void AndroidNotifcationController::SendNotifications() {
    using std::chrono::hours;
    LocalNotificationService& notifications = service();
    notification24h.fireTime = Now() + hours(kHours24);
    idSendedNotification24h = notifications.SendNotification(notification24h, kChannelId);
    notification48h.fireTime = Now() + hours(kHours48);
    idSendedNotification48h = notifications.SendNotification(notification48h, kChannelId);
    notification168h.fireTime = Now() + hours(kHours168);
    idSendedNotification168h = notifications.SendNotification(notification168h, kChannelId);
}

void AndroidNotifcationController::OnApplicationPause(bool paused) {
    if (!instance_.Is(*this) || !NotificationsEnabled()) return;
    if (paused) {
        SendNotifications();
        return;
    }
    LocalNotificationService& notifications = service();
    notifications.CancelNotification(idSendedNotification24h);
    notifications.CancelNotification(idSendedNotification48h);
    notifications.CancelNotification(idSendedNotification168h);
}

void AndroidNotifcationController::SendNotificationsOnApplicationQuit() {
    // The three are always sent together, so the one-day id stands for them all. If a pause has
    // already scheduled them, quitting does not add a second set.
    if (!service().IsScheduled(idSendedNotification24h) && NotificationsEnabled()) SendNotifications();
}

}  // namespace zb
