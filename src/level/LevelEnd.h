#pragma once
// How a level ends once its last bomb is spent (or it is all destroyed):
// what the last seconds are, and which panel follows. The level controller
// plays them out; the rules are here, read from the level's score and the
// extra-bomb reward's state.

#include <cstdint>

namespace zb {

class ExtraBombOffer;
class LevelScore;

namespace level_end {

// Below this share a failed level gets no offer of an extra bomb.
inline constexpr int32_t kOfferPercent = 50;

enum class LastSeconds {
    Perfect,     // all destroyed: the "Perfect" message, then the panel
    Failed,      // below the winning share, or no grant left: a short pause
    LastChance,  // won with grants left: the extra-bomb button offers a video a while longer
};

enum class Panel {
    Success,  // the success panel
    Failed,   // the failure panel
    Offer,    // the offer of an extra bomb for a video
};

LastSeconds LastSecondsOf(const LevelScore& score, const ExtraBombOffer& offer);
// Read when the last seconds are over: a hole carved meanwhile counts.
Panel PanelOf(const LevelScore& score, const ExtraBombOffer& offer);

}  // namespace level_end
}  // namespace zb
