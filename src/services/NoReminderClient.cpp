/*
 * Channel registration and sending both lead to one log message, written at most once per client
 * object, and every send returns 0.
 */
#include "services/NoReminderClient.h"

#include "engine/core/Log.h"

namespace zb {

void NoReminderClient::Explain() {
    if (explained_) return;
    explained_ = true;
    engine::Log::Info("reminders: this platform has no local notifications; none are scheduled");
}

void NoReminderClient::RegisterNotificationChannel(const NotificationChannel&) { Explain(); }

int32_t NoReminderClient::SendNotification(const LocalNotification&, const std::string&) {
    Explain();
    return 0;
}

}  // namespace zb
