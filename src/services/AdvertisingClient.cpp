/*
 * Keeps at most one handler per rewarded-ad event and calls it when a subclass raises that event.
 * A new subscription replaces the previous one.
 */
#include "services/AdvertisingClient.h"

namespace zb {

void RewardedAd::SubscribeUserEarnedReward(EarnedHandler handler) {
    std::lock_guard lock(mutex_);
    earned_ = std::move(handler);
}

void RewardedAd::UnsubscribeUserEarnedReward() {
    std::lock_guard lock(mutex_);
    earned_ = nullptr;
}

void RewardedAd::SubscribeAdClosed(ClosedHandler handler) {
    std::lock_guard lock(mutex_);
    closed_ = std::move(handler);
}

void RewardedAd::UnsubscribeAdClosed() {
    std::lock_guard lock(mutex_);
    closed_ = nullptr;
}

void RewardedAd::RaiseUserEarnedReward(const AdReward& reward) {
    EarnedHandler handler;
    {
        // Copied under the lock but called after its release, so a handler may subscribe or
        // unsubscribe without deadlocking on the mutex.
        std::lock_guard lock(mutex_);
        handler = earned_;
    }
    if (handler) handler(reward);
}

void RewardedAd::RaiseAdClosed() {
    ClosedHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = closed_;
    }
    if (handler) handler();
}

}  // namespace zb
