// The one table of worlds against what the build made of it: the art
// generator and the level files must agree with every row, since the level
// selection, the skies and the daily level all read the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/WorldTable.h"

namespace {

const std::filesystem::path kAssets = ZB_ASSET_ROOT;

bool LevelFileExists(int world, int level) {
    return std::filesystem::exists(kAssets / "Levels" /
                                   ("Level-" + std::to_string(world) + "-" + std::to_string(level) + ".json"));
}

TEST(WorldTable, RowsAreTheWorldsInOrderEachWithItsOwnArt) {
    std::set<std::string> cards, skies;
    for (size_t i = 0; i < zb::kWorlds.size(); ++i) {
        const zb::WorldRow& row = zb::kWorlds[i];
        SCOPED_TRACE(row.englishName);
        // The level selection counts a world's number as its place + 1.
        EXPECT_EQ(row.number, static_cast<int>(i) + 1);
        EXPECT_EQ(zb::WorldOf(row.number), &row);
        EXPECT_TRUE(cards.insert(row.card).second) << "two worlds share the card " << row.card;
        EXPECT_TRUE(skies.insert(row.sky).second) << "two worlds share the sky " << row.sky;
        // What the art generator wrote from this row.
        EXPECT_TRUE(std::filesystem::exists(kAssets / "art" / (std::string(row.card) + ".png")));
        EXPECT_TRUE(std::filesystem::exists(kAssets / "art" / (std::string(row.sky) + ".json")));
        if (i > 0) {
            EXPECT_GT(row.necessaryStars, zb::kWorlds[i - 1].necessaryStars) << "worlds open in order";
        }
    }
    EXPECT_EQ(zb::WorldOf(0), nullptr);
    EXPECT_EQ(zb::WorldOf(zb::kWorldCount + 1), nullptr);
}

TEST(WorldTable, EachWorldShipsExactlyItsLevelCount) {
    for (const zb::WorldRow& row : zb::kWorlds) {
        SCOPED_TRACE(row.englishName);
        ASSERT_GT(row.levelCount, 0);
        for (int level = 1; level <= row.levelCount; ++level) EXPECT_TRUE(LevelFileExists(row.number, level)) << level;
        EXPECT_FALSE(LevelFileExists(row.number, row.levelCount + 1));
    }
}

}  // namespace
