#pragma once
// The one owner of the rewarded video advertisement. Behaviours that want a
// reward post "RewardRequest" with the reward's name ("InitialShow",
// "GetExtraBomb", "GetExtraFragment"); this shows an ad and, only when the
// player has watched it to the end, posts a notification of that very name.
// A request that ends any other way (closed early, not shown, no ad, no
// answer from the service within kOpenTimeLimit) is answered with
// "RewardNotEarned" carrying the reward's name, so that no requester is left
// waiting for a video that will never come.
//
// The advertising client may call back from threads of its own: every
// callback is handed to the main thread (engine::MainThreadQueue) before it
// touches anything. One long-lived instance, reached through
// rewardedVideoInstance(); a later one destroys its own object.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "services/AdvertisingClient.h"
#include "services/RewardNotifications.h"
#include "support/NotificationReceiver.h"
#include "support/Singleton.h"

namespace zb {

class RewardedVideo : public engine::Component, public NotificationReceiver<RewardedVideo> {
public:
    static constexpr const char* kNotReadyEvent = "AD-Error: Rewarded video Not Ready";
    static constexpr const char* kFinishedEvent = "MEDIATED AD FINISHED";
    static constexpr const char* kAdUnitSetting = "rewardedAdUnitId";
    // Real seconds a shown ad has to open before the request counts as not
    // answered (a show before the ad has loaded displays nothing).
    static constexpr float kOpenTimeLimit = 5.f;

    static RewardedVideo* rewardedVideoInstance() { return instance_.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void RewardRequest(const Notification& notification);
    void ShowRewardedVideo();
    void CreateRewarded();
    void OnInitialized();
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();
    void HandleRewardedAdOpened();
    void HandleRewardedAdFailedToShow();

    static constexpr NotificationHandler<RewardedVideo> kNotificationHandlers[] = {
        {notify::kRewardRequest, &RewardedVideo::RewardRequest},
    };

    // The notification to post when a reward is earned; kept across shows.
    std::string rewardType;
    // The ad loaded or loading; empty until the client has initialised.
    std::shared_ptr<RewardedAd> rewardedVideo;

private:
    // Wraps a member call so that, called from any thread, it runs on the
    // main thread in the next frame while this behaviour lives.
    std::function<void()> OnMainThread(void (RewardedVideo::*call)());
    void HandleEarnedOnMainThread();
    // Ends the request under way without its reward, once.
    void AnswerNotEarned();
    engine::Sequence OpenTimeLimit(int show);

    static inline Singleton<RewardedVideo> instance_;
    std::shared_ptr<AdvertisingClient> client_;
    std::string adUnitId_;
    // The request under way: shown and not yet answered, opened, earned.
    bool awaitingAnswer_ = false;
    bool opened_ = false;
    bool earned_ = false;
    int shows_ = 0;
};

}  // namespace zb
