/*
 * Turns the ground's remaining pixels into the destroyed percentage and the base score.
 */
#include "level/LevelScore.h"

#include <cmath>

namespace zb {

bool LevelScore::Record(int32_t remainPixels) {
    if (numOriginalPixels_ <= 0) return false;
    const float remainingShare = static_cast<float>(remainPixels) * 100.0f / static_cast<float>(numOriginalPixels_);
    targetSliderValue_ = 100 - static_cast<int32_t>(std::ceil(remainingShare));
    // Assigned, not added: a Record after AddSpareBombs drops the bonus.
    levelScore_ = targetSliderValue_ * kScorePerPercent;
    return true;
}

}  // namespace zb
