#pragma once
// The destroyed shares that decide a level: the share that wins it (one
// star), the share of two stars and the share of three. Everything that
// judges a level reads them here: the level's end, the destroy indicator's
// mark, the success panel's stars, the stored stars, the extra-bomb reward,
// the autoplay's and the daily level's reports, the score proof.

#include <array>
#include <cstdint>

namespace zb::score {

inline constexpr int32_t kWinPercent = 90;
inline constexpr int32_t kTwoStarsPercent = 95;
inline constexpr int32_t kThreeStarsPercent = 100;

// The share each star needs, first star first.
inline constexpr std::array<int32_t, 3> kStarPercents{kWinPercent, kTwoStarsPercent, kThreeStarsPercent};

// Whether a destroyed share wins the level.
constexpr bool Wins(int32_t percent) { return percent >= kWinPercent; }

// The stars a destroyed share earns: 0 below the win, then 1 to 3.
constexpr int32_t StarsReached(int32_t percent) {
    int32_t stars = 0;
    for (const int32_t needed : kStarPercents) stars += percent >= needed ? 1 : 0;
    return stars;
}

}  // namespace zb::score
