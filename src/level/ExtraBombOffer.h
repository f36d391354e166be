#pragma once
// The extra-bomb reward's rules, apart from what the level shows: one video
// at a time and where it was asked for (during play, or from the offer after
// a failed level end), how many bombs have been granted, and how a grant
// that arrives after the last bomb changes the level's end. The level
// controller owns one and shows what it decides.

#include <cstdint>

namespace zb {

class ExtraBombOffer {
public:
    // The fifth grant hides the extra-bomb button, and a level end after it
    // offers no more videos.
    static constexpr int32_t kMaxExtraBombs = 4;

    // A video is asked for; false, and nothing changes, while one is pending.
    bool Ask(bool fromOffer);
    // The video's reward was earned. `afterLastBomb`: no bomb was left, so
    // the level's end is pending; `won`: the level stood at a winning share.
    void Earned(bool afterLastBomb, bool won);
    // The video ended without its reward: false when none was pending or it
    // was asked for during play (nothing changes then); true when it was
    // asked for from the offer, so the failure panel is what comes next.
    bool NotEarned();
    // One more bomb has been granted; true once the grants pass the limit.
    bool Grant();
    // Videos may still buy bombs at the level's end.
    bool GrantsLeft() const { return numUsesExtraBomb_ <= kMaxExtraBombs; }
    // Read once by the level's end: a grant arrived in a won level's last
    // seconds, so that end shows no panel (the granted bomb plays on).
    bool TakeEndWithoutPanel();

    bool extraBombRequested() const { return extraBombRequested_; }
    bool extraBombRequestedFromOffer() const { return extraBombRequestedFromOffer_; }
    // A grant came after the last bomb below the winning share: a later end
    // below it fails directly, with no second offer.
    bool awardedWithExtraBomb() const { return awardedWithExtraBomb_; }
    bool awardedBombWithSuccessLevel() const { return awardedBombWithSuccessLevel_; }
    int32_t numUsesExtraBomb() const { return numUsesExtraBomb_; }

private:
    bool extraBombRequested_ = false;
    bool extraBombRequestedFromOffer_ = false;
    bool awardedWithExtraBomb_ = false;
    bool awardedBombWithSuccessLevel_ = false;
    int32_t numUsesExtraBomb_ = 0;
};

}  // namespace zb
