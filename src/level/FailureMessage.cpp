/*
 * Tests the thresholds from the highest down, so 80 stops at the first, 60 at the second, and 49
 * gets the last message.
 */
#include "level/FailureMessage.h"

namespace zb {

FailureMessage FailureMessageFor(int32_t destroyedPercent) {
    if (destroyedPercent >= 75) return {"¡Casi! Inténtalo otra vez", "So close! Try again"};
    if (destroyedPercent >= 50)
        return {"¡Buen intento! Un poco más la próxima vez", "Good try! A little more next time"};
    return {"¡Sigue practicando! Inténtalo otra vez", "Keep practising! Try again"};
}

}  // namespace zb
