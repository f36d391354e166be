#pragma once
// The device's local-notification service as the reminders use it: one
// channel, notifications scheduled for a moment, cancelled one by one or all
// at once, asked whether still scheduled, and the notification that opened
// the app. The desktop build uses DesktopNotificationClient; tests use
// TestNotificationClient.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zb {

enum class NotificationImportance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : int32_t { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;

    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;

    bool operator==(const LocalNotification&) const = default;
};

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;

    // Removes every notification of the app, scheduled or shown.
    virtual void CancelAllNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on the channel; returns its identifier.
    virtual int32_t SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    // Removes one notification, scheduled or shown.
    virtual void CancelNotification(int32_t id) = 0;
    virtual bool IsScheduled(int32_t id) const = 0;
    // The notification whose tap opened the app, if one did.
    virtual std::optional<LocalNotification> LaunchNotification() = 0;
};

}  // namespace zb
