// The home screen's daily challenge with the day's level kept in the data
// folder: the button shows its difficulty and the streak, and a tap opens
// the level scene on it as the daily level.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "level/daily/DailyDocument.h"
#include "support/SceneNames.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/state/StateFields.h"
#include "tests/state/StateTestFolders.h"

namespace zbtest {
namespace {

// Keeps a proven level of `day` in the data folder, as the game keeps one.
void KeepLevelOf(const std::filesystem::path& data, const zb::DailyDate& day) {
    zb::DailyLevel level;
    level.date = day;
    level.proven = true;
    level.candidate = zb::MakeDailyCandidate(zb::DailySeed(day, 0), zb::DailyGroundAsset(day));
    level.figures = {7, 100, 6, 4, 24, 16, 40, 0};
    zb::testing::WriteFile(data / "daily" / (day.Text() + ".json"), *zb::DailyDocumentText(level));
}

TEST(DailyChallenge, ShowsTheKeptLevelsDifficultyAndOpensIt) {
    FrontEnd f;
    // Today and tomorrow, so that a run across midnight finds its day too.
    const zb::DailyDate today = zb::LocalToday();
    KeepLevelOf(f.h.dataFolder(), today);
    KeepLevelOf(f.h.dataFolder(), today.Next());
    // A level of long ago is cleared away; another file of the folder stays.
    const zb::DailyDate longAgo = zb::DailyDate::FromDayNumber(today.DayNumber() - 30);
    KeepLevelOf(f.h.dataFolder(), longAgo);
    zb::testing::WriteFile(f.h.dataFolder() / "daily" / "notes.txt", std::string("mine"));
    zb::StateFields(f.state()).languageDetected = 1;
    f.Load(zb::scene_names::kHome);
    engine::GameObject& button = f.Object("Canvas/Buttons/DailyChallengeButton");
    const std::string status = button.FindChild("Status")->GetComponent<engine::ui::Text>()->text();
    EXPECT_EQ(status, "Difficulty 3/5 - streak 0");
    EXPECT_FALSE(std::filesystem::exists(f.h.dataFolder() / "daily" / (longAgo.Text() + ".json")));
    EXPECT_TRUE(std::filesystem::exists(f.h.dataFolder() / "daily" / "notes.txt"));

    f.Tap(button);
    f.h.Frames(3);
    EXPECT_EQ(f.scene(), zb::scene_names::kLevel);
    const zb::EstadoJuego& state = f.state();
    EXPECT_EQ(state.actualLevel, zb::kDailyLevelNumber);
    const std::optional<zb::DailyDate> played = zb::ParseDailyDate(state.dailyDay);
    ASSERT_TRUE(played);
    EXPECT_TRUE(*played == today || *played == today.Next());
    EXPECT_NE(state.GetLevel(state.actualWorld, zb::kDailyLevelNumber), nullptr);
    EXPECT_TRUE(std::filesystem::exists(f.h.dataFolder() / "daily" / (state.dailyDay + ".png")));
}

}  // namespace
}  // namespace zbtest
