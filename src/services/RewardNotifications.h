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

// Posted when a video is asked for and no ad is loaded; nobody observes it.
inline constexpr const char* kAdError = "AdError";

}  // namespace zb::notify
