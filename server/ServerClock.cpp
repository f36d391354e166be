/*
 * Supplies the system time as a callable that can be swapped for another, and formats a time point
 * by splitting it into a calendar day and the time within that day.
 */
#include "ServerClock.h"

#include <cstdio>

namespace zbserver {

ServerClock SystemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string FormatServerTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(when);
    // Floor rounds towards the past even before 1970, so the remainder is never negative: one
    // second before the epoch gives 12-31-1969 23:59:59.
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d %02ld:%02ld:%02ld", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

}  // namespace zbserver
