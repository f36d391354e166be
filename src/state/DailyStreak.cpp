/*
 * Keeps the run of daily wins and its small JSON file. A caller loads the streak, counts a win and
 * saves it again; the object itself writes nothing until Save. The last day is held as text and
 * parsed at each use, so an empty or invalid one acts as no earlier win.
 */
#include "state/DailyStreak.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"

namespace zb {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 4096;  // three small fields; anything bigger is not ours
// A run longer than the calendar allows is not one the game wrote.
constexpr int64_t kLongestRun = 100000;
}  // namespace

DailyStreak DailyStreak::Load(const std::filesystem::path& dataFolder) {
    DailyStreak streak;
    const std::filesystem::path file = dataFolder / kFileName;
    const DataFileRead read = ReadDataFile(file, kMaxFileBytes);
    if (read.missing) return streak;
    if (!read.bytes) {
        engine::Log::Warning("daily streak ignored: " + read.error);
        return streak;
    }
    // Exceptions are off: malformed text yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json json = nlohmann::json::parse(*read.bytes, nullptr, false);
    // A missing or non-integer field reads as -1, which the range checks refuse.
    auto count = [&json](const char* key) -> int64_t {
        const auto it = json.find(key);
        return it != json.end() && it->is_number_integer() ? it->get<int64_t>() : -1;
    };
    // The order matters: the short circuit keeps `json["lastDay"]` from being asked of a value
    // that is not an object or lacks the key.
    const bool usable = json.is_object() && json.contains("lastDay") && json["lastDay"].is_string() &&
                        ParseDailyDate(json["lastDay"].get<std::string>()) && count("days") >= 1 &&
                        count("days") <= kLongestRun && count("best") >= count("days") && count("best") <= kLongestRun;
    if (!usable) {
        engine::Log::Warning("daily streak '" + file.string() +
                             "' ignored: not an object with \"lastDay\" (YYYY-MM-DD), \"days\" and \"best\"");
        return streak;
    }
    streak.lastDay = json["lastDay"].get<std::string>();
    streak.days = static_cast<int32_t>(count("days"));
    streak.best = static_cast<int32_t>(count("best"));
    return streak;
}

bool DailyStreak::Save(const std::filesystem::path& dataFolder) const {
    const nlohmann::ordered_json json = {{"lastDay", lastDay}, {"days", days}, {"best", best}};
    const std::filesystem::path file = dataFolder / kFileName;
    if (const auto failed = ReplaceDataFile(file, json.dump(2) + "\n")) {
        engine::Log::Warning("daily streak not saved to '" + file.string() + "': " + *failed);
        return false;
    }
    return true;
}

void DailyStreak::Won(const DailyDate& day) {
    const std::optional<DailyDate> last = ParseDailyDate(lastDay);
    if (last && *last == day) return;
    // After 2024-02-28, a win on 2024-02-29 adds one, while a win on 2024-03-01 starts again at 1.
    // A day earlier than the last one also starts again.
    days = last && last->Next() == day ? days + 1 : 1;
    lastDay = day.Text();
    best = std::max(best, days);
}

int32_t DailyStreak::CurrentOn(const DailyDate& today) const {
    const std::optional<DailyDate> last = ParseDailyDate(lastDay);
    if (!last) return 0;
    // A run that ended yesterday still stands, since today can yet be won. The stored `days` is
    // left alone even when the answer is 0.
    return *last == today || last->Next() == today ? days : 0;
}

}  // namespace zb
