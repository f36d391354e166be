// The difficulty figures of a world: what the trials of each player model
// add up to, in the table people read and the comma-separated file the chart reads.

#include <gtest/gtest.h>

#include <string>

#include "level/autoplay/DifficultyTrials.h"

namespace zb {
namespace {

LevelDifficulty Level(int32_t number, int32_t expertPercent, std::vector<int32_t> casualPercents) {
    LevelDifficulty d;
    d.expert.world = 2;
    d.expert.level = number;
    d.expert.bombs = 6;
    d.expert.percent = expertPercent;
    d.expert.shots.resize(3);
    d.expert.percentAfter = {50, 91, expertPercent};
    d.players.push_back({CasualPlayer(), std::move(casualPercents)});
    return d;
}

TEST(DifficultyTable, TrialsAddUpToWinRatesMeanPercentagesAndMeanStars) {
    // 100 is three stars, 95 two, 90 one, 89 none.
    const ModelTrials trials{CasualPlayer(), {100, 95, 90, 89}};
    EXPECT_EQ(trials.wins(), 3);
    EXPECT_DOUBLE_EQ(trials.winRate(), 0.75);
    EXPECT_DOUBLE_EQ(trials.meanPercent(), 93.5);
    EXPECT_DOUBLE_EQ(trials.meanStars(), 1.5);
    const ModelTrials none{CasualPlayer(), {}};
    EXPECT_EQ(none.winRate(), 0.0);
    EXPECT_EQ(none.meanStars(), 0.0);
}

TEST(DifficultyTable, RowsPerLevelAndTheWorldsStarsForTheTableAndTheChart) {
    const std::vector<LevelDifficulty> levels{Level(1, 100, {100, 95}), Level(2, 96, {90, 80})};
    const std::string table = DifficultyTable(levels);
    EXPECT_NE(table.find("casual win  mean %  stars"), std::string::npos) << table;
    EXPECT_NE(table.find("2-1"), std::string::npos);
    EXPECT_NE(table.find("2.50"), std::string::npos) << "mean stars of 2-1\n" << table;
    // The last row: the expert's 3 + 2 stars, the casual player's 2.5 + 0.5.
    const std::string last = table.substr(table.rfind("stars "));
    EXPECT_NE(last.find(" 5 "), std::string::npos) << last;
    EXPECT_NE(last.find("3.0"), std::string::npos) << last;

    const std::string csv = DifficultyCsv(levels);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "level,bombs,expert_percent,expert_stars,expert_spare,casual_win_rate,casual_win_spread,"
              "casual_mean_percent,casual_mean_stars");
    EXPECT_NE(csv.find("2-2,6,96,2,4,0.5000,0.3536,85.00,0.500"), std::string::npos) << csv;
}

}  // namespace
}  // namespace zb
