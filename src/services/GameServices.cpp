/*
 * Holds the runtime's single client and carries its callbacks to the main thread: what
 * OnMainThread wraps is queued in a mailbox that OnUpdate empties. Activate initialises the client
 * again on each call but creates one only when none is installed.
 */
#include "services/GameServices.h"

#include "engine/core/Runtime.h"
#include "services/DesktopGameServicesClient.h"
#include "services/Settings.h"

namespace zb {

GameServices::GameServices(engine::Runtime& runtime) : runtime_(runtime) {}

GameServices::~GameServices() = default;

GameServices& GameServices::Of(engine::Runtime& runtime) { return runtime.System<GameServices>(); }

GameServicesConfiguration GameServices::DefaultConfiguration(engine::Runtime& runtime) {
    GameServicesConfiguration configuration;
    configuration.dataFolder = runtime.app().persistentDataPath();
    configuration.signInAllowed = Settings::Get(runtime).Bool("gameServicesSignIn", true);
    return configuration;
}

GameServicesClient& GameServices::Activate(const GameServicesConfiguration& configuration) {
    if (!client_) client_ = std::make_unique<DesktopGameServicesClient>(runtime_);
    client_->Initialize(configuration);
    active_ = true;
    return *client_;
}

void GameServices::OnUpdate() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(mailbox_->mutex);
        // Swapping the list out frees the lock before the callbacks run, so a callback can post
        // another without deadlock; that one waits for the next update.
        calls.swap(mailbox_->pending);
    }
    for (auto& call : calls) call();
}

}  // namespace zb
