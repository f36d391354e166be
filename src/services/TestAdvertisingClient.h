#pragma once
// An advertising client for tests, with scripted outcomes. Each shown ad
// takes the next outcome from `outcomes` (watched to the end when none is
// left): watched raises the reward and then the close, closed early raises
// only the close. Initialisation completes at once unless `neverReady`
// holds it back (CompleteInitialization() releases it later). With
// `fromOtherThread` every callback comes from a thread of the client's own,
// joined before the call that caused it returns.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AdvertisingClient.h"

namespace zb {

class TestAdvertisingClient : public AdvertisingClient {
public:
    enum class Outcome { Watched, ClosedEarly, Failed, NeverAnswered };

    struct Counts {
        int initializations = 0;
        int consents = 0;
        bool consent = false;
        int adsCreated = 0;
        int loads = 0;
        int shows = 0;
        std::vector<std::string> adUnitIds;
    };

    bool neverReady = false;
    bool fromOtherThread = false;
    std::deque<Outcome> outcomes;
    Counts counts;

    void Initialize(std::function<void()> onInitialized) override;
    void SetSecondNetworkConsent(bool consent) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // Completes an initialisation held back by `neverReady`.
    void CompleteInitialization();
    // Runs `call` on this client's callback thread (or at once).
    void Callback(const std::function<void()>& call) const;

private:
    std::function<void()> pendingInitialization_;
};

}  // namespace zb
