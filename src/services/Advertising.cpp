/*
 * Gives access to the runtime's advertising service, which creates its desktop client on first
 * request and then keeps returning it.
 */
#include "services/Advertising.h"

#include "engine/core/Runtime.h"
#include "services/DesktopAdvertisingClient.h"

namespace zb {

Advertising& Advertising::Of(engine::Runtime& runtime) { return runtime.System<Advertising>(); }

std::shared_ptr<AdvertisingClient> Advertising::client() {
    if (!client_) client_ = std::make_shared<DesktopAdvertisingClient>(runtime_);
    return client_;
}

}  // namespace zb
