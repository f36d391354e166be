#pragma once
// The local-notification platform of one runtime: the installed service
// (the desktop client unless a test or another platform installs its own).

#include <memory>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "services/LocalNotificationService.h"

namespace engine {
class Runtime;
}

namespace zb {

class LocalNotifications : public engine::EngineSystem {
public:
    explicit LocalNotifications(engine::Runtime& runtime);
    ~LocalNotifications() override;

    static LocalNotifications& Of(engine::Runtime& runtime);

    template <typename Client, typename... Args> Client& Install(Args&&... args) {
        auto client = std::make_unique<Client>(std::forward<Args>(args)...);
        Client& installed = *client;
        client_ = std::move(client);
        return installed;
    }
    // The installed service, the desktop client when none was installed.
    LocalNotificationService& service();

private:
    engine::Runtime& runtime_;
    std::unique_ptr<LocalNotificationService> client_;
};

}  // namespace zb
