#pragma once
// The store review platform of one runtime: it makes the review clients.
// The desktop client is made unless a test or another platform sets its own
// factory.

#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "services/ReviewClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class StoreReview : public engine::EngineSystem {
public:
    using ClientFactory = std::function<std::unique_ptr<ReviewClient>()>;

    explicit StoreReview(engine::Runtime& runtime);

    static StoreReview& Of(engine::Runtime& runtime);

    // A new client; the desktop one when no factory is set.
    std::unique_ptr<ReviewClient> CreateClient() const;
    // Replaces the factory (an empty one restores the desktop client).
    void SetClientFactory(ClientFactory factory) { factory_ = std::move(factory); }

private:
    ClientFactory factory_;
};

}  // namespace zb
