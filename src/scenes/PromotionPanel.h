#pragma once
// The promotion panel of the home screen: the maker's other games, in one
// slot that rotates at every showing (`slotCount` 1) or in several slots side
// by side, the first games by their order. Each slot is a card with the
// game's title, its still picture and a video surface; a click on the card
// opens the game's store page.

#include <string>

#include "support/UiBuilder.h"

namespace zb {

class CrossPromotionController;

inline constexpr const char* kShippedPromotionFeed = "promo/CrossPromotionGames.json";

// Builds the panel under `parent` and shows it (which starts the controller:
// the shipped feed at once, then the download).
CrossPromotionController& BuildPromotionPanel(UiBuilder& ui, engine::GameObject& parent, const Place& place,
                                              int slotCount);

}  // namespace zb
