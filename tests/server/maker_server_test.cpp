// The maker's server on its own: the clock's text form and the fault names
// a person types on its command line.

#include <gtest/gtest.h>

#include <chrono>

#include "ServerClock.h"
#include "ServerFault.h"

namespace zbserver {
namespace {

TEST(ServerClockText, IsUtcInMonthDayYearOrderWithoutALineBreak) {
    using namespace std::chrono;
    EXPECT_EQ(FormatServerTime(sys_days{2026y / 12 / 24} + 23h + 5min + 9s + 999ms), "12-24-2026 23:05:09");
    EXPECT_EQ(FormatServerTime(sys_days{2028y / 2 / 29}), "02-29-2028 00:00:00");
    EXPECT_EQ(FormatServerTime(sys_days{1999y / 1 / 1} - 1s), "12-31-1998 23:59:59");
}

TEST(ServerFaultNames, EveryFaultHasANameThatReadsBack) {
    for (const ServerFault fault : AllServerFaults()) EXPECT_EQ(ParseServerFault(ServerFaultName(fault)), fault);
    EXPECT_FALSE(ParseServerFault("slow").has_value());
}

}  // namespace
}  // namespace zbserver
