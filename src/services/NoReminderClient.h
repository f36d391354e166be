#pragma once
// Reminders where the platform has no local notifications (the browser
// build): nothing is scheduled, and the first request says so in the log.

#include "services/LocalNotificationService.h"

namespace zb {

class NoReminderClient : public LocalNotificationService {
public:
    void CancelAllNotifications() override {}
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int32_t SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelNotification(int32_t) override {}
    bool IsScheduled(int32_t) const override { return false; }
    std::optional<LocalNotification> LaunchNotification() override { return std::nullopt; }

private:
    void Explain();
    bool explained_ = false;
};

}  // namespace zb
