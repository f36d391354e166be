#pragma once
// The share platform of one runtime: it makes the share client. The desktop
// client is made unless a test or another platform sets its own factory.

#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "services/ShareClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class TextSharing : public engine::EngineSystem {
public:
    using ClientFactory = std::function<std::unique_ptr<ShareClient>()>;

    explicit TextSharing(engine::Runtime& runtime) : runtime_(runtime) {}
    static TextSharing& Of(engine::Runtime& runtime);

    std::unique_ptr<ShareClient> CreateClient() const;
    void SetClientFactory(ClientFactory factory) { factory_ = std::move(factory); }

private:
    engine::Runtime& runtime_;
    ClientFactory factory_;
};

}  // namespace zb
