#pragma once
// The seeds a day's daily level is made from: the same date text gives the
// same seeds on every machine.

#include <cstdint>

#include "state/DailyDate.h"

namespace zb {

// The seed of the day's candidate `attempt` (0, 1, ...): a later candidate
// is tried when an earlier one fails its proof.
uint64_t DailySeed(const DailyDate& date, int32_t attempt);

}  // namespace zb
