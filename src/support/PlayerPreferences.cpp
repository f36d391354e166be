/*
 * Connects preference readers to whichever implementation is served.
 */
#include "support/PlayerPreferences.h"

#include "support/ServedInterface.h"

namespace zb {

// Don't cache the result: its owner can be destroyed.
PlayerPreferences* PlayerPreferences::Current() { return ServedInterface<PlayerPreferences>::Get(); }

}  // namespace zb
