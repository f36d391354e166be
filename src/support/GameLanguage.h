#pragma once
// Whether the game speaks English: the player's display language (the game
// state's `languageDetected`) is 1.
// Any other value, or no game state yet, is Spanish, as for the bilingual
// labels.

namespace zb {

bool GameInEnglish();

}  // namespace zb
