/*
 * Checks DotNetDateTime against fixed tick counts, where tick 0 is midnight on 1 January of year 1
 * and the kind sits in the two bits above the ticks. The tests go from calendar to ticks and back,
 * through dates that must be refused, the raw 64-bit form, and whole-day arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "state/save/DotNetDateTime.h"

namespace zb {
namespace {

struct CalendarCase {
    CalendarDateTime when;
    int64_t ticks;
};

TEST(DotNetDateTimeTest, CalendarAndTicksConvertBothWays) {
    // Some rows can be worked out by hand: year 1 is no leap year, so 1 March comes 31 + 28 = 59
    // days after the start. The last row is the final whole second, 9999999 ticks short of the
    // maximum, since a second has 10000000 ticks.
    const std::vector<CalendarCase> cases = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0}, 864000000000},
        {{1, 3, 1, 0, 0, 0}, 59 * DotNetDateTime::kTicksPerDay},
        {{2024, 2, 29, 12, 30, 15}, 638448066150000000},
        {{2026, 12, 22, 0, 0, 0}, 639334944000000000},
        {{2027, 2, 28, 0, 0, 0}, 639393696000000000},
        {{9999, 12, 31, 23, 59, 59}, DotNetDateTime::kMaxTicks - 9999999},
    };
    for (const CalendarCase& c : cases) {
        const auto date = DotNetDateTime::FromCalendar(c.when);
        ASSERT_TRUE(date) << c.when.year << "-" << c.when.month << "-" << c.when.day;
        EXPECT_EQ(date->Ticks(), c.ticks) << c.when.year << "-" << c.when.month << "-" << c.when.day;
        EXPECT_EQ(date->Kind(), DateTimeKind::Unspecified);
        EXPECT_EQ(date->ToCalendar(), c.when);
    }
}

TEST(DotNetDateTimeTest, DatesThatDoNotExistAreRefused) {
    // 1900 has no 29 February, being a century year not divisible by 400.
    const std::vector<CalendarDateTime> invalid = {
        {0, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2027, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2026, 4, 31, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 1, 1, 24, 0, 0},
        {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, -1},
    };
    for (const CalendarDateTime& when : invalid) {
        EXPECT_FALSE(DotNetDateTime::FromCalendar(when)) << when.year << "-" << when.month << "-" << when.day;
    }
}

TEST(DotNetDateTimeTest, KindLivesInTheTopTwoBits) {
    const auto utc = DotNetDateTime::FromTicks(864000000000, DateTimeKind::Utc);
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Raw(), 864000000000u | (uint64_t{1} << 62));
    // Utc is 01 in the top bits; XOR with 11 gives 10, which is Local, and leaves the ticks alone.
    const auto local = DotNetDateTime::FromRaw(utc->Raw() ^ (uint64_t{3} << 62));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);
    EXPECT_EQ(local->Ticks(), 864000000000);
    EXPECT_NE(*local, *utc);

    EXPECT_FALSE(DotNetDateTime::FromRaw(DotNetDateTime::kMaxTicks + 1));
    EXPECT_FALSE(DotNetDateTime::FromTicks(-1));
    EXPECT_EQ(DotNetDateTime{}.Raw(), 0u);
}

TEST(DotNetDateTimeTest, DaysDropTheTimeOfDay) {
    const DotNetDateTime evening = DotNetDateTime::FromCalendar({2026, 12, 22, 23, 59, 59}).value();
    const DotNetDateTime day = DotNetDateTime::FromCalendar({2026, 12, 22, 0, 0, 0}).value();
    const DotNetDateTime next = DotNetDateTime::FromCalendar({2026, 12, 23, 0, 0, 0}).value();
    EXPECT_EQ(evening.Days(), day.Days());
    EXPECT_EQ(evening.Date(), day);
    EXPECT_EQ(DotNetDateTime::FromDays(day.Days()).value(), day);
    // The sign follows the argument order: first date minus second.
    EXPECT_EQ(DotNetDateTime::DaysBetween(next, day), 1.0);
    EXPECT_EQ(DotNetDateTime::DaysBetween(day, next), -1.0);
    EXPECT_GT(DotNetDateTime::DaysBetween(day, DotNetDateTime{}), 1.0);
    EXPECT_FALSE(DotNetDateTime::FromDays(-1));
}

}  // namespace
}  // namespace zb
