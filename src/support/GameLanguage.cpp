/*
 * Answers from the current player preferences; without them the answer is false, meaning Spanish.
 */
#include "support/GameLanguage.h"

#include "support/PlayerPreferences.h"

namespace zb {

bool GameInEnglish() {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    return preferences && preferences->DisplayLanguage() == PlayerPreferences::kEnglish;
}

}  // namespace zb
