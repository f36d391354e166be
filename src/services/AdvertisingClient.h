#pragma once
// A client of a rewarded-video advertising service: what the game's
// RewardedVideo relies on and nothing more. Initialise it once (its
// completion callback may come from any thread), declare the consent of the
// mediated second network, create a rewarded ad for an ad unit, subscribe to
// its events, load it with a default request and show it.
//
// A shown ad raises "opened" when it covers the screen, then "earned" if the
// player watched enough, then "closed" when it is dismissed. An ad that
// cannot be shown raises "failed to show" instead; a service may also raise
// nothing at all (a show before the ad has loaded), which the caller has to
// notice by itself.
//
// The ad's events may be raised on any thread; subscribers hand them to the
// main thread themselves.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zb {

// The request an ad is loaded with; the default one asks for nothing special.
struct AdRequest {};

// What the service reports with an earned reward (the game ignores it).
struct AdReward {
    std::string type;
    double amount = 0.0;
};

class RewardedAd {
public:
    using EarnedHandler = std::function<void(const AdReward& reward)>;
    using ClosedHandler = std::function<void()>;
    using OpenedHandler = std::function<void()>;
    using FailedHandler = std::function<void()>;

    virtual ~RewardedAd() = default;
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }

    void SubscribeUserEarnedReward(EarnedHandler handler);
    void UnsubscribeUserEarnedReward();
    void SubscribeAdClosed(ClosedHandler handler);
    void UnsubscribeAdClosed();
    void SubscribeAdOpened(OpenedHandler handler);
    void SubscribeAdFailedToShow(FailedHandler handler);
    // Drops every subscriber: later events of this ad reach nobody.
    void UnsubscribeAll();

    // Starts loading in the background; the outcome is not reported.
    virtual void LoadAd(const AdRequest& request) = 0;
    // Displays the ad if it has loaded.
    virtual void Show() = 0;

protected:
    explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    // Call the subscribers (from any thread; a missing subscriber is skipped).
    void RaiseUserEarnedReward(const AdReward& reward);
    void RaiseAdClosed();
    void RaiseAdOpened();
    void RaiseAdFailedToShow();

private:
    std::string adUnitId_;
    std::mutex mutex_;
    EarnedHandler earned_;
    ClosedHandler closed_;
    OpenedHandler opened_;
    FailedHandler failed_;
};

class AdvertisingClient {
public:
    virtual ~AdvertisingClient() = default;

    // Starts initialising; `onInitialized` is called once when done.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // The user's data-protection consent, for the mediated second network.
    virtual void SetSecondNetworkConsent(bool consent) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace zb
