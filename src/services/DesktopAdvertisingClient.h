#pragma once
// The advertising client of the desktop build: it shows the house
// advertisement (HouseAdvertisement, the game's own trailer) and sends
// nothing anywhere, so the consent declaration does nothing here.
//
// It behaves like a remote service: initialising and loading take a short
// real time on a thread of the client's own, and every callback (the
// initialisation's, an ad's reward and close) is called from that thread.
// A show before its ad has loaded displays nothing.
//
// In a deterministic runtime (tests, headless demos) nothing may depend on
// real time: there the client completes initialising and loading at once
// and calls back on the calling thread.

#include <chrono>
#include <functional>
#include <memory>

#include "services/AdvertisingClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class DesktopAdvertisingClient : public AdvertisingClient {
public:
    static constexpr std::chrono::milliseconds kInitializeTime{700};
    static constexpr std::chrono::milliseconds kLoadTime{400};

    enum class Timing { Background, Immediate };

    // Background timing unless the runtime is deterministic.
    explicit DesktopAdvertisingClient(engine::Runtime& runtime);
    DesktopAdvertisingClient(engine::Runtime& runtime, Timing timing);
    ~DesktopAdvertisingClient() override;

    void Initialize(std::function<void()> onInitialized) override;
    void SetSecondNetworkConsent(bool consent) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // The thread the callbacks come from (runs timed work in order).
    class CallbackThread;

private:
    engine::Runtime& runtime_;
    std::shared_ptr<CallbackThread> thread_;  // empty with immediate timing
};

}  // namespace zb
