#pragma once
// The day a daily level belongs to, as the text "YYYY-MM-DD". The date text
// is the one key: the server names the day by its own clock, the game offline
// by the local date, and both make the same level from the same text (its
// seeds are in level/daily/DailySeed.h); the daily streak counts these days.

#include <cstdint>
#include <optional>
#include <string>

namespace zb {

// The level number daily levels are played as, in the world whose look
// they have; shipped levels start at 1, so it is never one of theirs.
inline constexpr int32_t kDailyLevelNumber = 0;

struct DailyDate {
    int32_t year = 2000;
    int32_t month = 1;
    int32_t day = 1;

    std::string Text() const;  // "YYYY-MM-DD"
    // Days since 1970-01-01 (negative before it).
    int64_t DayNumber() const;
    static DailyDate FromDayNumber(int64_t days);
    DailyDate Next() const { return FromDayNumber(DayNumber() + 1); }

    bool operator==(const DailyDate&) const = default;
};

// Reads exactly "YYYY-MM-DD" of a real calendar day (years 2000 to 9999);
// anything else is nothing.
std::optional<DailyDate> ParseDailyDate(const std::string& text);

// Today by the machine's local calendar.
DailyDate LocalToday();

}  // namespace zb
