#pragma once
// The advertising platform of one runtime: the installed client. The desktop
// client (the house advertisement) is made on first use unless a test or
// another platform installs its own first.

#include <memory>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "services/AdvertisingClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class Advertising : public engine::EngineSystem {
public:
    explicit Advertising(engine::Runtime& runtime) : runtime_(runtime) {}

    static Advertising& Of(engine::Runtime& runtime);

    template <typename Client, typename... Args> Client& Install(Args&&... args) {
        auto client = std::make_shared<Client>(std::forward<Args>(args)...);
        Client& installed = *client;
        client_ = std::move(client);
        return installed;
    }

    std::shared_ptr<AdvertisingClient> client();

private:
    engine::Runtime& runtime_;
    std::shared_ptr<AdvertisingClient> client_;
};

}  // namespace zb
