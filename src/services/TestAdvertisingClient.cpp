/*
 * Stands in for an advertising network by counting each request in `counts` and playing back
 * scripted outcomes. An ad made by the client keeps a reference to it, takes its outcome from the
 * shared queue when shown, and raises its events through the client's Callback, which picks the
 * thread. The client must therefore outlive its ads.
 */
#include "services/TestAdvertisingClient.h"

#include <thread>

namespace zb {

namespace {

class ScriptedAd : public RewardedAd {
public:
    ScriptedAd(TestAdvertisingClient& client, std::string adUnitId)
        : RewardedAd(std::move(adUnitId)), client_(client) {}

    void LoadAd(const AdRequest&) override { ++client_.counts.loads; }

    void Show() override {
        ++client_.counts.shows;
        TestAdvertisingClient::Outcome outcome = TestAdvertisingClient::Outcome::Watched;
        if (!client_.outcomes.empty()) {
            outcome = client_.outcomes.front();
            client_.outcomes.pop_front();
        }
        using Outcome = TestAdvertisingClient::Outcome;
        // The show is counted and its outcome used up, but no event follows.
        if (outcome == Outcome::NeverAnswered) return;
        client_.Callback([this, outcome] {
            if (outcome == Outcome::Failed) {
                RaiseAdFailedToShow();
                return;
            }
            RaiseAdOpened();
            if (outcome == Outcome::Watched) RaiseUserEarnedReward({"coins", 1.0});
            RaiseAdClosed();
        });
    }

private:
    TestAdvertisingClient& client_;
};

}  // namespace

void TestAdvertisingClient::Initialize(std::function<void()> onInitialized) {
    ++counts.initializations;
    if (neverReady) {
        pendingInitialization_ = std::move(onInitialized);
        return;
    }
    Callback(onInitialized);
}

void TestAdvertisingClient::CompleteInitialization() {
    if (auto call = std::move(pendingInitialization_)) Callback(call);
    // A moved-from std::function has an unspecified value, so it is cleared to make a second
    // release do nothing.
    pendingInitialization_ = nullptr;
}

void TestAdvertisingClient::SetSecondNetworkConsent(bool consent) {
    ++counts.consents;
    counts.consent = consent;
}

std::shared_ptr<RewardedAd> TestAdvertisingClient::CreateRewardedAd(const std::string& adUnitId) {
    ++counts.adsCreated;
    counts.adUnitIds.push_back(adUnitId);
    return std::make_shared<ScriptedAd>(*this, adUnitId);
}

void TestAdvertisingClient::Callback(const std::function<void()>& call) const {
    if (!call) return;
    if (!fromOtherThread) {
        call();
        return;
    }
    // The caller blocks until the callback ends, so a callback that waits for the calling thread
    // would deadlock.
    std::thread(call).join();
}

}  // namespace zb
