// The desktop game services: the operating-system user as the player,
// sign-in governed by the settings, the best score per player kept in the
// data folder, and the leaderboard overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Analytics.h"
#include "services/DesktopGameServicesClient.h"
#include "services/GPGController.h"
#include "services/GameServices.h"
#include "services/LeaderboardOverlay.h"
#include "services/LeaderboardStore.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// The tests drive the client, the controller, the store and the overlay over one leaderboard file
// in the harness's data folder. Open has to come first in a test: it fills a temporary asset
// folder with settings and fonts and then builds the harness on it, and `h` is null until then.
// Scores go in through a client, the controller or a store, and are read back through a store on
// the same file or as the overlay's rows. Damaged or malformed files are written by hand before a
// store reads them.
class DesktopGameServicesTest : public ::testing::Test {
protected:
    void Open(const std::string& settings, bool display = false) {
        testing::WriteFile(assets / "config/settings.json", settings);
        // Fonts come from the build's asset root.
        std::filesystem::create_directories(assets / "fonts");
        for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
            // The sign-in test calls Open twice on the same folder, and without overwrite_existing
            // the second copy would throw because the font is already there.
            std::filesystem::copy_file(std::filesystem::path(ZB_ASSET_ROOT) / font, assets / font,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        h = std::make_unique<Harness>(HarnessOptions{.display = display, .assetRoot = assets.path()});
        // Events stay in memory, so these tests write no analytics file beside the leaderboard.
        Analytics::Of(h->rt()).Install<MemoryAnalyticsRecorder>();
    }
    std::filesystem::path LeaderboardFile() const { return h->dataFolder() / "leaderboard.json"; }

    // Declared before the harness so that it is destroyed after it: the asset root must outlive
    // whatever reads from it.
    testing::TempFolder assets{"desktop-services-assets"};
    std::unique_ptr<Harness> h;
};

TEST_F(DesktopGameServicesTest, SignInFollowsTheSettingAndThePlayerIsTheSystemUser) {
    for (const bool allowed : {true, false}) {
        Open(std::string(R"({"leaderboardId": "total", "gameServicesSignIn": )") + (allowed ? "true" : "false") + "}");
        h->Create("GPGController").AddComponent<GPGController>();
        h->Frames(2);
        // The name and id differ from machine to machine, so the expected text is built from the
        // same lookup.
        const LocalPlayer user = DesktopGameServicesClient::OperatingSystemUser();
        EXPECT_FALSE(user.name.empty());
        if (allowed) {
            EXPECT_TRUE(h->LogContains("Authentication GPG successful"));
            EXPECT_TRUE(h->LogContains("Username: " + user.name + "\nUser ID: " + user.id + "\nIsUnderage: False"));
        } else {
            EXPECT_TRUE(h->LogContains("Authentication GPG failed"));
            EXPECT_FALSE(h->LogContains("Authentication GPG successful"));
        }
        // A refused sign-in still leaves a service active; only its authenticated state differs.
        ASSERT_NE(GameServices::Of(h->rt()).active(), nullptr);
        EXPECT_EQ(GameServices::Of(h->rt()).active()->IsAuthenticated(), allowed);
        // Without this, the next Open would build its harness while the old one still exists,
        // since the assignment destroys the old one last.
        h.reset();
    }
}

TEST_F(DesktopGameServicesTest, TheBestScoreOfThePlayerIsKeptAcrossRuns) {
    Open(R"({"leaderboardId": "total"})");
    {
        DesktopGameServicesClient client(h->rt());
        client.Initialize({h->dataFolder(), true});
        client.SubmitScore(500, "total", nullptr);  // signed out: the service drops it
        client.Authenticate(nullptr);
        bool accepted = false;
        // The callback has to run before SubmitScore returns, because the flag it sets is read on
        // the next line.
        client.SubmitScore(7000, "total", [&](bool ok) { accepted = ok; });
        EXPECT_TRUE(accepted);
        client.SubmitScore(3000, "total", nullptr);
        // Boards needn't be named in the settings, which know only "total": the first score
        // creates this one.
        client.SubmitScore(1, "another board", nullptr);
    }
    DesktopGameServicesClient again(h->rt());
    again.Initialize({h->dataFolder(), true});
    again.Authenticate(nullptr);
    // A second client on the same folder plays the part of the next run. Had it not compared with
    // the 7000 already in the file, 6000 would now be the entry.
    again.SubmitScore(6000, "total", nullptr);
    const LocalPlayer user = DesktopGameServicesClient::OperatingSystemUser();

    LeaderboardStore store(LeaderboardFile());
    EXPECT_EQ(store.Entries("total"), (std::vector<LeaderboardEntry>{{user.id, user.name, 7000}}));
    EXPECT_EQ(store.Entries("another board"), (std::vector<LeaderboardEntry>{{user.id, user.name, 1}}));
    EXPECT_TRUE(store.Entries("unknown").empty());
}

TEST_F(DesktopGameServicesTest, EntriesAreListedBestFirst) {
    Open("{}");
    LeaderboardStore store(LeaderboardFile());
    store.Submit("total", "2", "bea", 900);
    store.Submit("total", "1", "ana", 1200);
    store.Submit("total", "3", "cai", 900);
    // 100 doesn't beat bea's 900, so her score stays, but the entry takes the newer name. Her tie
    // with cai at 900 leaves her first, which fits both the order of submission and the ids.
    store.Submit("total", "2", "bea renamed", 100);
    EXPECT_EQ(store.Entries("total"),
              (std::vector<LeaderboardEntry>{{"1", "ana", 1200}, {"2", "bea renamed", 900}, {"3", "cai", 900}}));
}

TEST_F(DesktopGameServicesTest, ADamagedLeaderboardFileIsKeptAsideAndTheBoardStartsEmpty) {
    Open("{}");
    // The text breaks off inside the first entry, so parsing fails as a whole and no part of the
    // board can be used.
    testing::WriteFile(LeaderboardFile(), std::string(R"({"leaderboards": {"total": [{"playerId": "1", )"));
    LeaderboardStore store(LeaderboardFile());
    EXPECT_TRUE(store.Entries("total").empty());
    EXPECT_TRUE(h->LogContains("cannot be used (not valid JSON)"));
    EXPECT_EQ(testing::FilesStartingWith(h->dataFolder(), "leaderboard.json.damaged-").size(), 1u);

    EXPECT_TRUE(store.Submit("total", "1", "ana", 10));
    // A new store reads the file from disk, which shows that the submission was written and not
    // just held in memory.
    EXPECT_EQ(LeaderboardStore(LeaderboardFile()).Entries("total"), (std::vector<LeaderboardEntry>{{"1", "ana", 10}}));
}

TEST_F(DesktopGameServicesTest, MalformedEntriesAreSkipped) {
    Open("{}");
    testing::WriteFile(LeaderboardFile(), std::string(R"({"leaderboards": {
        "total": [{"playerId": "1", "playerName": "ana", "score": 50},
                  {"playerId": "2", "playerName": "bea", "score": "many"},
                  {"playerId": "1", "playerName": "ana again", "score": 99},
                  {"playerId": "3", "playerName": "cai", "score": 18446744073709551615},
                  "not an entry"],
        "broken": 7}})"));
    LeaderboardStore store(LeaderboardFile());
    EXPECT_EQ(store.Entries("total"), (std::vector<LeaderboardEntry>{{"1", "ana", 50}}));
    // The five are: a score that is text, a second entry for player 1 (the first wins, although 99
    // is more than 50), a score of 2^64 - 1, which no signed 64-bit integer holds, a bare string
    // in the list, and the board "broken", which is a number and not a list.
    EXPECT_TRUE(h->LogContains("5 malformed entries skipped"));
}

TEST_F(DesktopGameServicesTest, TheLeaderboardScreenListsTheStoredScoresOverTheGameAndItsButtonClosesIt) {
    Open(R"({"leaderboardId": "total"})", /*display=*/true);
    h->Create("GPGController").AddComponent<GPGController>();
    h->Frames(2);
    GPGController* controller = GPGController::gpgController();
    ASSERT_NE(controller, nullptr);
    controller->ReportScore(289000);
    ASSERT_NE(h->rt().display(), nullptr);
    // The bright background gives the shade something to darken: the channels add up to 545, while
    // on black the later comparison could never hold.
    h->rt().display()->SetClearColor(engine::Color::FromBytes(120, 190, 235));
    h->Frames(1);
    const auto before = h->PixelAt(20, 20);
    controller->GetFullLeaderboardData();
    h->Frames(1);

    auto* overlay = h->rt().FindObjectOfType<LeaderboardOverlay>();
    ASSERT_NE(overlay, nullptr);
    const LocalPlayer user = DesktopGameServicesClient::OperatingSystemUser();
    // No game state here: the overlay speaks Spanish, as every bilingual label does then.
    const std::string row = "1. " + user.name + " - 289.000";
    EXPECT_TRUE(overlay->isOpen());
    // 289000 is written with a dot between the thousands, as Spanish does.
    EXPECT_EQ(overlay->Rows(), (std::vector<std::string>{row}));
    ASSERT_NE(overlay->rowsText(), nullptr);
    EXPECT_EQ(overlay->rowsText()->text(), row);
    EXPECT_TRUE(h->LogContains("Leaderboard\n" + row));
    // The shade darkens the game beneath.
    const auto shaded = h->PixelAt(20, 20);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, before.r + before.g + before.b);

    // The tap needs screen coordinates, so the button's place is taken from the finished layout,
    // which the frame run after opening has produced.
    const engine::Rect close =
        overlay->closeButton()->GetComponent<engine::ui::RectTransform>()->placement().screenBounds;
    h->Tap({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_FALSE(overlay->isOpen());

    // Opening it again re-uses the same overlay.
    controller->GetFullLeaderboardData();
    EXPECT_EQ(h->rt().FindObjectsOfType<LeaderboardOverlay>().size(), 1u);
    EXPECT_TRUE(overlay->isOpen());
}

TEST_F(DesktopGameServicesTest, AnEmptyLeaderboardSaysSoAndALongOneShowsItsTopRows) {
    Open(R"({"leaderboardId": "total"})");
    LeaderboardOverlay& overlay = h->Create("overlay").AddComponent<LeaderboardOverlay>();
    // No entries still give one row, the message, so the overlay is never blank.
    overlay.Show({});
    EXPECT_EQ(overlay.Rows(), (std::vector<std::string>{"Aún no hay puntuaciones"}));
    std::vector<LeaderboardEntry> many;
    // The scores fall from 100 to 86, so the list is already in order. Names count from 0 and
    // ranks from 1: the tenth row is i = 9, hence "10. p9 - 91", and the last five players are
    // cut.
    for (int i = 0; i < 15; ++i) many.push_back({std::to_string(i), "p" + std::to_string(i), 100 - i});
    overlay.Show(many);
    ASSERT_EQ(overlay.Rows().size(), LeaderboardOverlay::kMaxRows);
    EXPECT_EQ(overlay.Rows().back(), "10. p9 - 91");
}

}  // namespace
}  // namespace zb
