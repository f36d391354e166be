#pragma once
// The command-line face of the daily level:
//   --daily-level DATE [--out FILE] [--days N] [--csv FILE]
// makes, proves and rates the level of DATE (YYYY-MM-DD, or "today" by the
// local calendar) and writes its document to FILE; the maker's server runs
// it once a day. With --days N it makes N days in a row from DATE and prints
// their figures (--csv FILE also writes them as comma-separated values).

#include <filesystem>
#include <string>

#include "level/autoplay/AutoplayPlayer.h"
#include "level/daily/DailyProof.h"
#include "scenes/GameOptions.h"

namespace zb {

// The settings every daily level is proven with: a fixed seed (so the
// figures are the same wherever it is made), the asset root, and the copies
// at once (which changes nothing but the time taken).
AutoplaySettings DailySettings(const std::filesystem::path& assetRoot, int copies);

// Makes the day's level in this process (headless replays and copies).
DailyLevel MakeDailyLevelHere(const DailyDate& date, const AutoplaySettings& settings, const DailyRules& rules = {});

// The options as ReadGameOptions accepted them: the date and the counts.
int RunDailyLevel(const GameOptions& options);

}  // namespace zb
