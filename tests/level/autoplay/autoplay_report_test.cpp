/*
 * Checks how autoplay results become star counts and text, on reports filled in by hand, so no
 * level is played here. The table, the summaries and the shot counts are read from the same
 * reports. Expected rows are matched with their exact spacing, so changing a column's width means
 * changing them too.
 */
#include <gtest/gtest.h>

#include "level/autoplay/AutoplayReport.h"

namespace zb {
namespace {

TEST(AutoplayReportTest, StarsStartAtTheWinningPercentage) {
    // Both sides of each threshold: 89 and 90, 94 and 95, 99 and 100.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {89, 0}, {90, 1}, {94, 1}, {95, 2}, {99, 2}, {100, 3}};
    for (const auto& [percent, stars] : cases) EXPECT_EQ(StarsReached(percent), stars) << percent;
}

TEST(AutoplayReportTest, TableHasOneRowPerLevelAndCountsTheWins) {
    std::vector<LevelReport> reports(3);
    const PullCandidate split{200.f, 1.f, {.taps = {0.5f}}};
    // `percentAfter` runs parallel to `shots`: the first shot already wins with 91, the second
    // only raises the result to 100.
    reports[0] = {.world = 1,
                  .level = 1,
                  .bombs = 6,
                  .percent = 100,
                  .shots = {split, {210.f, 0.8f}},
                  .percentAfter = {91, 100},
                  .replays = 0};
    reports[1] = {
        .world = 1, .level = 2, .bombs = 4, .percent = 89, .shots = {{200.f, 1.f}}, .percentAfter = {89}, .replays = 0};
    reports[2] = {.world = 1,
                  .level = 3,
                  .bombs = 0,
                  .percent = 0,
                  .shots = {},
                  .percentAfter = {},
                  .replays = 0,
                  .playable = false};
    const std::string table = WorldTable(reports);
    // Won by shot 1 of 2, so 6 - 1 = 5 bombs to spare; "s." marks a split, then a plain shot.
    EXPECT_NE(table.find("1-1        6      2      1      5     100  ***    s.\n"), std::string::npos) << table;
    // At 89 nothing is won, so both the winning shot and the spare bombs are dashes.
    EXPECT_NE(table.find("1-2        4      1      -      -      89  ...    .\n"), std::string::npos) << table;
    EXPECT_NE(table.find("1-3        0      -      -      -       -  not playable\n"), std::string::npos) << table;
    EXPECT_NE(table.find("won 1 of 3 levels"), std::string::npos) << table;
    EXPECT_EQ(Summary(reports[0]), "1-1: 100 % with 2 of 6 bombs, 3 stars");
    EXPECT_EQ(Describe(split), "200.0deg x 1.00 + split at 0.50 s");
    EXPECT_EQ(reports[0].shotsToWin(), 1);
    EXPECT_EQ(reports[1].shotsToWin(), 0);
    EXPECT_EQ(Summary(reports[2]), "1-3: could not be played");
}

TEST(AutoplayReportTest, ShotsWithBombsWonFromAnExtraBombAreCountedApart) {
    const LevelReport report{.world = 3,
                             .level = 19,
                             .bombs = 3,
                             .percent = 100,
                             .shots = {{200.f, 1.f}, {210.f, 1.f}, {220.f, 1.f}, {230.f, 1.f}},
                             .percentAfter = {40, 70, 95, 100},
                             .replays = 0};
    // 4 shots from 3 bombs leave 1 that must have been won.
    EXPECT_EQ(Summary(report), "3-19: 100 % with 4 shots, 3 bombs + 1 won, 3 stars");
}

}  // namespace
}  // namespace zb
