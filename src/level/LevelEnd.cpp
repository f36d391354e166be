#include "level/LevelEnd.h"

#include "level/ExtraBombOffer.h"
#include "level/LevelScore.h"

namespace zb::level_end {

LastSeconds LastSecondsOf(const LevelScore& score, const ExtraBombOffer& offer) {
    if (score.AllDestroyed()) return LastSeconds::Perfect;
    if (!score.Wins() || !offer.GrantsLeft()) return LastSeconds::Failed;
    return LastSeconds::LastChance;
}

Panel PanelOf(const LevelScore& score, const ExtraBombOffer& offer) {
    if (score.Wins()) return Panel::Success;
    // One offer per level: after a granted bomb a second failure ends it.
    if (score.targetSliderValue() < kOfferPercent || offer.awardedWithExtraBomb()) return Panel::Failed;
    return Panel::Offer;
}

}  // namespace zb::level_end
