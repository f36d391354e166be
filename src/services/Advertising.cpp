#include "services/Advertising.h"

#include "engine/core/Runtime.h"
#include "services/DesktopAdvertisingClient.h"

namespace zb {

Advertising& Advertising::Of(engine::Runtime& runtime) { return runtime.System<Advertising>(); }

std::shared_ptr<AdvertisingClient> Advertising::client() {
#ifdef __EMSCRIPTEN__
    // No threads in the browser build: the client answers at once, on the
    // calling thread, as it does in deterministic runs.
    if (!client_)
        client_ = std::make_shared<DesktopAdvertisingClient>(runtime_, DesktopAdvertisingClient::Timing::Immediate);
#else
    if (!client_) client_ = std::make_shared<DesktopAdvertisingClient>(runtime_);
#endif
    return client_;
}

}  // namespace zb
