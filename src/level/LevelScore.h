#pragma once
// The level's score: the ground's opaque pixels when the level starts and
// after each hole become the destroyed percentage, 0 to 100 (rounded down,
// so that the last pixel left keeps it below 100), and the score, 1000 a
// percentage point plus the bonus for bombs not spent. Whether the level is
// won and its stars come from the one table of shares (state/ScoreThresholds.h).
// The level controller owns one; everything else reads it.

#include <cstdint>

#include "state/ScoreThresholds.h"

namespace zb {

class LevelScore {
public:
    static constexpr int32_t kScorePerPercent = 1000;
    static constexpr int32_t kBonusPerBomb = 5000;

    // The intact ground's opaque pixels, as the ground reports them at start.
    void SetNumOriginalPixels(int32_t maxPixels) { numOriginalPixels_ = maxPixels; }
    // The ground's opaque pixels now: the percentage and the score follow.
    // False, and nothing changes, while no intact count is known.
    bool Record(int32_t remainPixels);
    // Each bomb not spent at a won level's end adds its bonus, once.
    void AddSpareBombs(int32_t count) { levelScore_ += kBonusPerBomb * count; }

    int32_t numOriginalPixels() const { return numOriginalPixels_; }
    int32_t targetSliderValue() const { return targetSliderValue_; }
    int32_t levelScore() const { return levelScore_; }
    bool Wins() const { return score::Wins(targetSliderValue_); }
    bool AllDestroyed() const { return targetSliderValue_ >= score::kThreeStarsPercent; }

private:
    int32_t numOriginalPixels_ = 0;
    int32_t targetSliderValue_ = 0;
    int32_t levelScore_ = 0;
};

}  // namespace zb
