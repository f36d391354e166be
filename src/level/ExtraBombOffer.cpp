/*
 * Keeps the flags of one pending video and the count of granted bombs: Ask opens a request, and
 * Earned or NotEarned closes it so that another can be asked for.
 */
#include "level/ExtraBombOffer.h"

namespace zb {

bool ExtraBombOffer::Ask(bool fromOffer) {
    if (extraBombRequested_) return false;  // one video at a time
    extraBombRequested_ = true;
    extraBombRequestedFromOffer_ = fromOffer;
    return true;
}

void ExtraBombOffer::Earned(bool afterLastBomb, bool won) {
    extraBombRequested_ = false;
    extraBombRequestedFromOffer_ = false;
    if (!afterLastBomb) return;
    if (won) {
        awardedBombWithSuccessLevel_ = true;
    } else {
        awardedWithExtraBomb_ = true;
    }
}

bool ExtraBombOffer::NotEarned() {
    if (!extraBombRequested_) return false;
    extraBombRequested_ = false;
    if (!extraBombRequestedFromOffer_) return false;  // play, or the pending level end, goes on as it was
    extraBombRequestedFromOffer_ = false;
    return true;
}

bool ExtraBombOffer::Grant() {
    numUsesExtraBomb_ += 1;
    // The count rises before the test, so grants one to four return false and the fifth, 5 > 4,
    // returns true.
    return numUsesExtraBomb_ > kMaxExtraBombs;
}

bool ExtraBombOffer::TakeEndWithoutPanel() {
    const bool without = awardedBombWithSuccessLevel_;
    awardedBombWithSuccessLevel_ = false;
    return without;
}

}  // namespace zb
