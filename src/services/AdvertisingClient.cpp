/*
 * Holds at most one handler per ad event and calls it when the ad raises that event. Subscribing
 * again replaces the earlier handler. One mutex guards all four, because subscribing and raising
 * may happen on different threads.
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

void RewardedAd::SubscribeAdOpened(OpenedHandler handler) {
    std::lock_guard lock(mutex_);
    opened_ = std::move(handler);
}

void RewardedAd::SubscribeAdFailedToShow(FailedHandler handler) {
    std::lock_guard lock(mutex_);
    failed_ = std::move(handler);
}

void RewardedAd::UnsubscribeAll() {
    // A single lock covers all four resets, so no raise sees only some of them cleared.
    std::lock_guard lock(mutex_);
    earned_ = nullptr;
    closed_ = nullptr;
    opened_ = nullptr;
    failed_ = nullptr;
}

void RewardedAd::RaiseUserEarnedReward(const AdReward& reward) {
    EarnedHandler handler;
    {
        // The handler is copied under the lock but called after its release, so it may subscribe
        // or unsubscribe on this ad without deadlocking. A handler removed just after the copy can
        // therefore still run once.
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

void RewardedAd::RaiseAdOpened() {
    OpenedHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = opened_;
    }
    if (handler) handler();
}

void RewardedAd::RaiseAdFailedToShow() {
    FailedHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = failed_;
    }
    if (handler) handler();
}

}  // namespace zb
