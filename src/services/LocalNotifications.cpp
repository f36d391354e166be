/*
 * Creates the platform's notification client at the first request for it, unless Install() has
 * already put one in place.
 */
#include "services/LocalNotifications.h"

#include "engine/core/Runtime.h"
#include "services/DesktopNotificationClient.h"
#include "services/NoReminderClient.h"

namespace zb {

LocalNotifications::LocalNotifications(engine::Runtime& runtime) : runtime_(runtime) {}

LocalNotifications::~LocalNotifications() = default;

LocalNotifications& LocalNotifications::Of(engine::Runtime& runtime) { return runtime.System<LocalNotifications>(); }

LocalNotificationService& LocalNotifications::service() {
#ifdef __EMSCRIPTEN__
    if (!client_) client_ = std::make_unique<NoReminderClient>();
#else
    if (!client_)
        client_ = std::make_unique<DesktopNotificationClient>(DesktopNotificationClient::ForRuntime(runtime_));
#endif
    // The reference belongs to client_: a later Install() destroys this client, so ask again
    // instead of storing it.
    return *client_;
}

}  // namespace zb
