// The daily streak in its own file beside the save: days in a row grow it,
// a missed day breaks it, a damaged file is ignored with a log line.
#include <gtest/gtest.h>

#include "state/DailyStreak.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

DailyDate Day(const char* text) { return *ParseDailyDate(text); }

TEST(DailyStreakDays, GrowOnDaysInARowAndStartAgainAfterAGap) {
    DailyStreak streak;
    const struct {
        const char* won;
        int32_t days;
        int32_t best;
    } steps[] = {{"2027-01-04", 1, 1}, {"2027-01-04", 1, 1}, {"2027-01-05", 2, 2}, {"2027-01-06", 3, 3},
                 {"2027-01-08", 1, 3}, {"2027-01-09", 2, 3}, {"2027-01-03", 1, 3}};
    for (const auto& s : steps) {
        streak.Won(Day(s.won));
        EXPECT_EQ(streak.days, s.days) << s.won;
        EXPECT_EQ(streak.best, s.best) << s.won;
    }
    streak = {};
    streak.Won(Day("2027-12-31"));
    streak.Won(Day("2028-01-01"));
    EXPECT_EQ(streak.CurrentOn(Day("2028-01-01")), 2);
    EXPECT_EQ(streak.CurrentOn(Day("2028-01-02")), 2);  // today's is still to be won
    EXPECT_EQ(streak.CurrentOn(Day("2028-01-03")), 0);
    EXPECT_EQ(DailyStreak{}.CurrentOn(Day("2028-01-03")), 0);
}

TEST(DailyStreakFile, KeepsTheStreakAndIgnoresADamagedFile) {
    testing::TempFolder folder("daily-streak");
    DailyStreak streak;
    streak.Won(Day("2027-01-04"));
    streak.Won(Day("2027-01-05"));
    ASSERT_TRUE(streak.Save(folder.path()));
    const DailyStreak read = DailyStreak::Load(folder.path());
    EXPECT_EQ(read.lastDay, "2027-01-05");
    EXPECT_EQ(read.days, 2);
    EXPECT_EQ(read.best, 2);
    for (const char* damaged :
         {"{", "[]", R"({"lastDay":"2027-02-30","days":1,"best":1})", R"({"lastDay":"2027-01-05","days":3,"best":2})",
          R"({"lastDay":"2027-01-05","days":"2","best":2})"}) {
        testing::WriteFile(folder / DailyStreak::kFileName, std::string(damaged));
        EXPECT_EQ(DailyStreak::Load(folder.path()).days, 0) << damaged;
    }
    EXPECT_EQ(DailyStreak::Load(folder / "nothing-here").days, 0);
}

}  // namespace
}  // namespace zb
