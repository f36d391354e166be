#pragma once
// The days in a row the player has won the daily level. Kept in a small
// file of its own in the data folder, beside the save file but never in it:
// the save file's layout is fixed.

#include <cstdint>
#include <filesystem>
#include <string>

#include "state/DailyDate.h"

namespace zb {

struct DailyStreak {
    std::string lastDay;  // the last day won, "YYYY-MM-DD" ("" before the first)
    int32_t days = 0;     // days in a row up to lastDay
    int32_t best = 0;     // the longest run so far

    static constexpr const char* kFileName = "daily_streak.json";

    // The streak stored in `dataFolder`; none when there is no file, and
    // (with a log line) when it is damaged.
    static DailyStreak Load(const std::filesystem::path& dataFolder);
    // Replaces the file in one step; false (and a log line) if it cannot.
    bool Save(const std::filesystem::path& dataFolder) const;

    // Counts `day` as won: the day after lastDay adds one, the same day
    // again changes nothing, any other day starts a new run of one.
    void Won(const DailyDate& day);
    // The run as it stands on `today`: broken (0) once a whole day was missed.
    int32_t CurrentOn(const DailyDate& today) const;
};

}  // namespace zb
