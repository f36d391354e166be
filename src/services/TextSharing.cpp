/*
 * Makes a new share client per call: the factory's when it returns one, otherwise a desktop client
 * tied to this runtime.
 */
#include "services/TextSharing.h"

#include "engine/core/Runtime.h"
#include "services/DesktopShareClient.h"

namespace zb {

TextSharing& TextSharing::Of(engine::Runtime& runtime) { return runtime.System<TextSharing>(); }

std::unique_ptr<ShareClient> TextSharing::CreateClient() const {
    if (factory_) {
        if (auto client = factory_()) return client;
    }
    return std::make_unique<DesktopShareClient>(runtime_);
}

}  // namespace zb
