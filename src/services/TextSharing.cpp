/*
 * Picks the share client for a runtime: the factory's if one is set, otherwise the browser's or
 * the desktop's, chosen at compile time.
 */
#include "services/TextSharing.h"

#include "engine/core/Runtime.h"
#include "services/BrowserShareClient.h"
#include "services/DesktopShareClient.h"

namespace zb {

TextSharing& TextSharing::Of(engine::Runtime& runtime) { return runtime.System<TextSharing>(); }

std::unique_ptr<ShareClient> TextSharing::CreateClient() const {
    if (factory_) {
        // A factory that returns null falls through to the built-in client.
        if (auto client = factory_()) return client;
    }
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserShareClient>(runtime_);
#else
    return std::make_unique<DesktopShareClient>(runtime_);
#endif
}

}  // namespace zb
