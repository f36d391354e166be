#pragma once
// Reminder notifications: one day, two days and one week after the player
// last sent the game to the background or quit through the home screen, a
// local notification calls them back; coming back withdraws them. One
// long-lived instance, reached through androidNotificationController().
//
// At its first frame it clears every notification of the app, registers the
// one channel "default_channel" and prepares the three reminders in the
// language of that moment. Scheduling and cancelling on pause and resume
// follow the player's `notificationsEnabled` switch (game state).

#include <cstdint>

#include "engine/core/Component.h"
#include "services/LocalNotificationService.h"
#include "support/Singleton.h"

namespace zb {

class AndroidNotifcationController : public engine::Component {
public:
    static constexpr const char* kChannelId = "default_channel";
    static constexpr int kHours24 = 24, kHours48 = 48, kHours168 = 168;

    static AndroidNotifcationController* androidNotificationController() { return instance_.Get(); }

    NotificationChannel defaultNotificationChanel;
    LocalNotification notification24h;
    LocalNotification notification48h;
    LocalNotification notification168h;
    int32_t idSendedNotification24h = 0;
    int32_t idSendedNotification48h = 0;
    int32_t idSendedNotification168h = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Called by the home screen's quit confirmation just before the app
    // quits: schedules the reminders unless the one-day reminder already is.
    void SendNotificationsOnApplicationQuit();

    // The channel and the three reminders as the game defines them, in
    // Spanish for `languageDetected` 0 and English otherwise.
    static NotificationChannel DefaultChannel();
    static LocalNotification Reminder(int hours, int32_t languageDetected);

private:
    void CreateNotifications();
    void SendNotifications();
    LocalNotificationService& service() const;
    bool NotificationsEnabled() const;

    static inline Singleton<AndroidNotifcationController> instance_;
};

}  // namespace zb
