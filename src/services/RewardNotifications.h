#pragma once
// The rewarded-video protocol: a behaviour that wants a reward posts
// kRewardRequest with the name of the reward as its data (a std::string);
// once the reward is earned, that name is posted back to whoever observes it.

namespace zb::notify {

inline constexpr const char* kRewardRequest = "RewardRequest";

// The rewards, each also the notification posted back when it is earned.
inline constexpr const char* kInitialShow = "InitialShow";
inline constexpr const char* kGetExtraBomb = "GetExtraBomb";
inline constexpr const char* kGetExtraFragment = "GetExtraFragment";

// Posted, with the reward's name as its data, when a request ends without
// the reward: the ad was closed early, could not be shown, there was none, or
// it did not open within RewardedVideo::kOpenTimeLimit. Every request is
// answered by exactly one of the reward's name and this.
inline constexpr const char* kRewardNotEarned = "RewardNotEarned";

// Posted when a video is asked for and no ad is loaded; nobody observes it.
inline constexpr const char* kAdError = "AdError";

}  // namespace zb::notify
