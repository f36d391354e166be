/*
 * Takes one reward request at a time from its notification to a single answer. RewardRequest
 * records the reward's name, ShowRewardedVideo shows the ad, and the ad's callbacks, moved to the
 * main thread, either post that name or go through AnswerNotEarned. awaitingAnswer_ is what keeps
 * a second answer from going out. After a close, a failure or a timeout, CreateRewarded puts a
 * newly loading ad in place for the next request.
 */
#include "services/RewardedVideo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "services/Advertising.h"
#include "services/Analytics.h"
#include "services/RewardNotifications.h"
#include "services/Settings.h"
#include "support/NotificationCenter.h"

namespace zb {

void RewardedVideo::Awake() { instance_.Claim(*this); }

void RewardedVideo::Start() {
    // An instance that did not get the claim stops here; if it also observed requests, each would
    // be handled twice.
    if (!instance_.Is(*this)) return;
    adUnitId_ = Settings::Get(runtime()).String(kAdUnitSetting, "");
    client_ = Advertising::Of(runtime()).client();
    client_->Initialize(OnMainThread(&RewardedVideo::OnInitialized));
    NotificationCenter::DefaultCenter().AddObserver(*this, notify::kRewardRequest);
}

void RewardedVideo::OnDestroy() {
    if (rewardedVideo) {
        rewardedVideo->UnsubscribeUserEarnedReward();
        rewardedVideo->UnsubscribeAdClosed();
    }
    instance_.Release(*this);
}

void RewardedVideo::OnApplicationQuit() { instance_.Release(*this); }

std::function<void()> RewardedVideo::OnMainThread(void (RewardedVideo::*call)()) {
    const engine::MainThreadQueue::Poster poster = runtime().System<engine::MainThreadQueue>().poster();
    // The callback holds a Ref instead of a bare pointer, and looks it up only once on the main
    // thread, so a call arriving after this behaviour is gone does nothing.
    const engine::Ref<RewardedVideo> self(this);
    return [poster, self, call] {
        poster.Post([self, call] {
            if (RewardedVideo* video = self.Get()) (video->*call)();
        });
    };
}

void RewardedVideo::OnInitialized() {
    client_->SetSecondNetworkConsent(true);
    CreateRewarded();
}

void RewardedVideo::CreateRewarded() {
    if (!client_) return;
    rewardedVideo = client_->CreateRewardedAd(adUnitId_);
    if (!rewardedVideo) return;
    const std::function<void()> earned = OnMainThread(&RewardedVideo::HandleEarnedOnMainThread);
    rewardedVideo->SubscribeUserEarnedReward([earned](const AdReward&) { earned(); });
    rewardedVideo->SubscribeAdClosed(OnMainThread(&RewardedVideo::HandleRewardedAdClosed));
    rewardedVideo->SubscribeAdOpened(OnMainThread(&RewardedVideo::HandleRewardedAdOpened));
    rewardedVideo->SubscribeAdFailedToShow(OnMainThread(&RewardedVideo::HandleRewardedAdFailedToShow));
    rewardedVideo->LoadAd(AdRequest{});
}

void RewardedVideo::RewardRequest(const Notification& notification) {
    const std::string* name = notification.DataAs<std::string>();
    if (!name) {
        engine::Log::Error("RewardRequest without a reward name; ignored");
        return;
    }
    // A request still waiting for its ad is given up for the new one.
    AnswerNotEarned();
    // Set only after the old request is answered, because AnswerNotEarned posts whatever name is
    // stored here.
    rewardType = *name;
    ShowRewardedVideo();
}

void RewardedVideo::ShowRewardedVideo() {
    if (rewardedVideo) {
        awaitingAnswer_ = true;
        // Left over from the show before, opened_ would make the time limit stand down and earned_
        // would let an early close go unanswered.
        opened_ = false;
        earned_ = false;
        shows_ += 1;
        StartSequence(OpenTimeLimit(shows_));
        rewardedVideo->Show();
        return;
    }
    Analytics::Of(runtime()).Record(kNotReadyEvent);
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kAdError);
    CreateRewarded();
    // Nothing was shown, so the flag is raised just to get past the guard in AnswerNotEarned,
    // which would otherwise post nothing.
    awaitingAnswer_ = true;
    AnswerNotEarned();
}

engine::Sequence RewardedVideo::OpenTimeLimit(int show) {
    co_await engine::Wait::RealSeconds(kOpenTimeLimit);
    // The number ties the wait to its own show: if show 2 starts 3 seconds into show 1, the first
    // wait ends with 1 != 2 and show 2 keeps its full 5 seconds.
    if (show != shows_ || !awaitingAnswer_ || opened_) co_return;
    engine::Log::Info("Rewarded video did not open; the request ends without its reward");
    // The silent ad is dropped: whatever it raises later reaches nobody.
    if (rewardedVideo) rewardedVideo->UnsubscribeAll();
    AnswerNotEarned();
    CreateRewarded();
}

void RewardedVideo::AnswerNotEarned() {
    if (!awaitingAnswer_) return;
    awaitingAnswer_ = false;
    if (!rewardType.empty())
        NotificationCenter::DefaultCenter().PostNotification(*this, notify::kRewardNotEarned, rewardType);
}

void RewardedVideo::HandleRewardedAdOpened() { opened_ = true; }

void RewardedVideo::HandleRewardedAdFailedToShow() {
    AnswerNotEarned();
    CreateRewarded();
}

void RewardedVideo::HandleEarnedOnMainThread() { HandleUserEarnedReward(AdReward{}); }

void RewardedVideo::HandleUserEarnedReward(const AdReward& reward) {
    (void)reward;  // the service's amount and type mean nothing to the game
    Analytics::Of(runtime()).Record(kFinishedEvent);
    earned_ = true;
    // With the request answered here, the close that follows only loads the next ad.
    awaitingAnswer_ = false;
    if (!rewardType.empty()) NotificationCenter::DefaultCenter().PostNotification(*this, rewardType);
}

void RewardedVideo::HandleRewardedAdClosed() {
    if (!earned_) AnswerNotEarned();
    CreateRewarded();
}

}  // namespace zb
