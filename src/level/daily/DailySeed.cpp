#include "level/daily/DailySeed.h"

#include "level/daily/DailyRandom.h"

namespace zb {

uint64_t DailySeed(const DailyDate& date, int32_t attempt) {
    // FNV-1a of the date text, then mixed with the attempt.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : date.Text()) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return DailyRandom(hash ^ (static_cast<uint64_t>(attempt) * 0x9e3779b97f4a7c15ull)).Next();
}

}  // namespace zb
