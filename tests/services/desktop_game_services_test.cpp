// The desktop game services: the player profile as the player (named after
// the operating-system user until a display name is picked), sign-in
// governed by the settings, the best score per player kept in the data
// folder, and the leaderboard overlay with its name form.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Analytics.h"
#include "services/DesktopGameServicesClient.h"
#include "services/GPGController.h"
#include "services/GameServices.h"
#include "services/LeaderboardOverlay.h"
#include "services/LeaderboardStore.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/PlayerProfile.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// Runs the desktop services on an engine harness, with the assets and the saved data in folders on
// disk. Open fills the asset folder and then builds the harness, so a test has to call it before
// it touches h; the test of the board's formatting does without, since BoardRows works on plain
// data. Some tests go through GPGController to the client that GameServices holds as active,
// others drive DesktopGameServicesClient, LeaderboardStore or LeaderboardOverlay directly. The
// leaderboard file and the player profile are the shared state: what one object writes, a later
// one must read back.
class DesktopGameServicesTest : public ::testing::Test {
protected:
    // The files have to be in place before the Harness is built, because it receives the asset
    // root in its constructor. A caller that opens twice resets h first: the assignment below
    // builds the new harness before it destroys the old one.
    void Open(const std::string& settings, bool display = false) {
        testing::WriteFile(assets / "config/settings.json", settings);
        // Fonts come from the build's asset root.
        std::filesystem::create_directories(assets / "fonts");
        for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
            // The sign-in test opens twice on one folder, and without overwrite_existing the
            // second copy would throw because the font is already there.
            std::filesystem::copy_file(std::filesystem::path(ZB_ASSET_ROOT) / font, assets / font,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        h = std::make_unique<Harness>(HarnessOptions{.display = display, .assetRoot = assets.path()});
        // Installed before a test adds its components, so events raised from the first frame on
        // reach the recorder.
        Analytics::Of(h->rt()).Install<MemoryAnalyticsRecorder>();
    }
    // Needs Open first, since the path lies in the data folder of the current harness.
    std::filesystem::path LeaderboardFile() const { return h->dataFolder() / "leaderboard.json"; }

    // Declared before h and so destroyed after it: the asset folder outlives the harness that
    // reads from it.
    testing::TempFolder assets{"desktop-services-assets"};
    std::unique_ptr<Harness> h;
};

TEST_F(DesktopGameServicesTest, SignInFollowsTheSettingAndThePlayerIsTheProfileNamedAfterTheSystemUser) {
    // Each pass gets a new harness and settings that differ only in gameServicesSignIn, so the
    // different outcome comes from that setting alone.
    for (const bool allowed : {true, false}) {
        Open(std::string(R"({"leaderboardId": "total", "gameServicesSignIn": )") + (allowed ? "true" : "false") + "}");
        h->Create("GPGController").AddComponent<GPGController>();
        h->Frames(2);
        const LocalPlayer user = DesktopGameServicesClient::OperatingSystemUser();
        EXPECT_FALSE(user.name.empty());
        // The cast gives null if another kind of client is active, and the assertion below then
        // ends the test before the pointer is used.
        const auto* client = dynamic_cast<DesktopGameServicesClient*>(GameServices::Of(h->rt()).active());
        ASSERT_TRUE(client && client->profile());
        const std::string id = client->profile()->id();
        EXPECT_EQ(id.size(), 32u) << "the profile's random id, not the system's user number";
        if (allowed) {
            EXPECT_TRUE(h->LogContains("Authentication GPG successful"));
            // The name comes from the operating system while the id comes from the profile, and
            // the three lines are matched as one piece of text.
            EXPECT_TRUE(h->LogContains("Username: " + user.name + "\nUser ID: " + id + "\nIsUnderage: False"));
        } else {
            EXPECT_TRUE(h->LogContains("Authentication GPG failed"));
            EXPECT_FALSE(h->LogContains("Authentication GPG successful"));
        }
        // A refused sign-in still leaves the client installed; only IsAuthenticated tells the two
        // cases apart.
        ASSERT_NE(GameServices::Of(h->rt()).active(), nullptr);
        EXPECT_EQ(GameServices::Of(h->rt()).active()->IsAuthenticated(), allowed);
        // Takes down the controller of this pass before the next one is created, as GPGController
        // allows a single instance.
        h.reset();
    }
}

TEST_F(DesktopGameServicesTest, TheBestScoreOfThePlayerIsKeptAcrossRuns) {
    Open(R"({"leaderboardId": "total"})");
    {
        // The inner scope ends the first client's life, so the second one can know the 7000 only
        // from the data folder.
        DesktopGameServicesClient client(h->rt());
        client.Initialize({h->dataFolder(), true});
        client.SubmitScore(500, "total", nullptr);  // signed out: the service drops it
        client.Authenticate(nullptr);
        bool accepted = false;
        // The callback writes to a local variable that is checked on the next line, so the answer
        // has to come before SubmitScore returns.
        client.SubmitScore(7000, "total", [&](bool ok) { accepted = ok; });
        EXPECT_TRUE(accepted);
        // Lower than the 7000 already kept, so it must leave the best score alone.
        client.SubmitScore(3000, "total", nullptr);
        client.SubmitScore(1, "another board", nullptr);
    }
    DesktopGameServicesClient again(h->rt());
    again.Initialize({h->dataFolder(), true});
    again.Authenticate(nullptr);
    // 6000 has to be compared with the 7000 on disk. A client that took its first score of the run
    // as the best would leave 6000 in the file.
    again.SubmitScore(6000, "total", nullptr);
    const LocalPlayer user = again.localPlayer();
    // No display name has been picked here, so the name falls back to the system user's.
    EXPECT_EQ(user.name, DesktopGameServicesClient::OperatingSystemUser().name);

    LeaderboardStore store(LeaderboardFile());
    // The 7000 was stored by the first client, yet it is matched with the id of the second: the
    // player's id survives the restart along with the score, and there is one entry per player.
    EXPECT_EQ(store.Entries("total"), (std::vector<LeaderboardEntry>{{user.id, user.name, 7000}}));
    EXPECT_EQ(store.Entries("another board"), (std::vector<LeaderboardEntry>{{user.id, user.name, 1}}));
    // Asking for a board without entries gives an empty list, not an error.
    EXPECT_TRUE(store.Entries("unknown").empty());
}

TEST_F(DesktopGameServicesTest, EntriesAreListedBestFirst) {
    Open("{}");
    LeaderboardStore store(LeaderboardFile());
    store.Submit("total", "2", "bea", 900);
    store.Submit("total", "1", "ana", 1200);
    store.Submit("total", "3", "cai", 900);
    // Player 2 already holds 900, so the 100 is not taken as the score, but the newer name is. The
    // tie at 900 leaves player 2 ahead of player 3, which fits both the order of submission and
    // the order of the ids.
    store.Submit("total", "2", "bea renamed", 100);
    EXPECT_EQ(store.Entries("total"),
              (std::vector<LeaderboardEntry>{{"1", "ana", 1200}, {"2", "bea renamed", 900}, {"3", "cai", 900}}));
}

TEST_F(DesktopGameServicesTest, ADamagedLeaderboardFileIsKeptAsideAndTheBoardStartsEmpty) {
    Open("{}");
    // JSON that breaks off inside an entry. It is written after Open, which decides the folder,
    // and before the store reads it.
    testing::WriteFile(LeaderboardFile(), std::string(R"({"leaderboards": {"total": [{"playerId": "1", )"));
    LeaderboardStore store(LeaderboardFile());
    EXPECT_TRUE(store.Entries("total").empty());
    EXPECT_TRUE(h->LogContains("cannot be used (not valid JSON)"));
    // Exactly one copy is set aside, with its name extended, so the unreadable content stays
    // available.
    EXPECT_EQ(testing::FilesStartingWith(h->dataFolder(), "leaderboard.json.damaged-").size(), 1u);

    EXPECT_TRUE(store.Submit("total", "1", "ana", 10));
    // A second store on the same path reads the entry while the first is still alive, so Submit
    // has written the file by the time it returns.
    EXPECT_EQ(LeaderboardStore(LeaderboardFile()).Entries("total"), (std::vector<LeaderboardEntry>{{"1", "ana", 10}}));
}

TEST_F(DesktopGameServicesTest, MalformedEntriesAreSkipped) {
    Open("{}");
    // Five things are wrong here: a score that is text, a second entry for player 1, a score of
    // 2^64 - 1 that no signed 64-bit number can hold, a string in place of an entry, and a board
    // that is a number.
    testing::WriteFile(LeaderboardFile(), std::string(R"({"leaderboards": {
        "total": [{"playerId": "1", "playerName": "ana", "score": 50},
                  {"playerId": "2", "playerName": "bea", "score": "many"},
                  {"playerId": "1", "playerName": "ana again", "score": 99},
                  {"playerId": "3", "playerName": "cai", "score": 18446744073709551615},
                  "not an entry"],
        "broken": 7}})"));
    LeaderboardStore store(LeaderboardFile());
    // For a repeated player the first entry in the file stands, even though the second has the
    // higher score: 50 is kept and 99 counts as malformed.
    EXPECT_EQ(store.Entries("total"), (std::vector<LeaderboardEntry>{{"1", "ana", 50}}));
    EXPECT_TRUE(h->LogContains("5 malformed entries skipped"));
}

TEST_F(DesktopGameServicesTest, TheLeaderboardScreenAsksForANameOnceThenShowsTheBoardOverTheGame) {
    // This test reads pixels, so it needs a harness with a display.
    Open(R"({"leaderboardId": "total"})", /*display=*/true);
    h->Create("GPGController").AddComponent<GPGController>();
    h->Frames(2);
    GPGController* controller = GPGController::gpgController();
    ASSERT_NE(controller, nullptr);
    // Reported before the board is opened, so that there is a best total of the player's own to
    // show offline.
    controller->ReportScore(289000);
    ASSERT_NE(h->rt().display(), nullptr);
    // A bright background, 120 + 190 + 235 = 545 in sum, leaves room for the shade to make it
    // measurably darker.
    h->rt().display()->SetClearColor(engine::Color::FromBytes(120, 190, 235));
    h->Frames(1);
    // Sampled after a frame with the new colour and before the overlay opens; the comparison
    // further down depends on that order.
    const auto before = h->PixelAt(20, 20);
    controller->GetFullLeaderboardData();
    h->Frames(1);

    // The pointer is used to the end of the test, also after closing, which works because closing
    // hides the overlay without destroying it.
    auto* overlay = h->rt().FindObjectOfType<LeaderboardOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isOpen());
    ASSERT_TRUE(overlay->askingForName()) << "the first time, a display name is asked for";
    // Without a game state the bilingual labels show their Spanish side.
    EXPECT_EQ(overlay->titleText()->text(), "Tu nombre");
    // The shade darkens the game beneath.
    const auto shaded = h->PixelAt(20, 20);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, before.r + before.g + before.b);

    // Taps the middle of the element's bounds on the screen. The bounds come from the layout, so
    // the element must have been laid out in an earlier frame.
    auto tap = [&](const engine::Component& element) {
        const engine::Rect r = element.GetComponent<engine::ui::RectTransform>()->placement().screenBounds;
        h->Tap({r.x + r.width / 2, r.y + r.height / 2});
    };
    // This name is both too short and holds a character that is not allowed. The message about the
    // length is expected, so the length is judged before the characters.
    overlay->nameField()->SetText("x/");
    tap(*overlay->okButton());
    EXPECT_TRUE(overlay->askingForName()) << "a refused name keeps the form";
    EXPECT_EQ(overlay->nameProblemText()->text(), "El nombre es demasiado corto: al menos 3 caracteres.");
    overlay->nameField()->SetText("Ana B.");
    tap(*overlay->okButton());
    EXPECT_FALSE(overlay->askingForName());
    const auto* client = dynamic_cast<DesktopGameServicesClient*>(GameServices::Of(h->rt()).active());
    ASSERT_TRUE(client && client->profile());
    EXPECT_EQ(client->profile()->name(), "Ana B.");
    // LoadOrCreate reads the data folder anew, so this checks the saved name and not the one the
    // client holds in memory.
    EXPECT_EQ(PlayerProfile::LoadOrCreate(h->dataFolder())->name(), "Ana B.") << "kept in the profile";

    // No server answers here (the configured one refuses): the board says
    // it is offline and shows the player's own best.
    ASSERT_TRUE(engine::web::WebClient::Of(h->rt()).WaitForTransfers(std::chrono::seconds(20)));
    // The transfers have ended by now, but the overlay needs frames to take in their outcome and
    // rebuild its text.
    h->Frames(2);
    EXPECT_EQ(overlay->titleText()->text(), "Clasificación mundial");
    const std::string rows = overlay->sideText()->text();
    EXPECT_NE(rows.find("Sin conexión"), std::string::npos) << rows;
    // The score reported at the start, with the Spanish point between the thousands.
    EXPECT_NE(rows.find("Tu mejor total: 289.000"), std::string::npos) << rows;
    EXPECT_TRUE(h->LogContains("the new name goes with the next score")) << "the name was offered to the board";

    tap(*overlay->closeButton());
    EXPECT_FALSE(overlay->isOpen());

    // Opening it again re-uses the same overlay and asks for no name.
    controller->GetFullLeaderboardData();
    // No frame is run since the call, so the overlay is open again as soon as the controller
    // returns.
    EXPECT_EQ(h->rt().FindObjectsOfType<LeaderboardOverlay>().size(), 1u);
    EXPECT_TRUE(overlay->isOpen());
    EXPECT_FALSE(overlay->askingForName());
}

TEST_F(DesktopGameServicesTest, TheBoardShowsTheTopTenThePlayersNeighboursAndPendingScoresInBothLanguages) {
    GlobalBoard board;
    board.fetched = true;
    // Totals are 1000 - i, so p1 has 999 and p10 has 990. Ranks 11 and 12 are there to be cut off.
    for (int i = 1; i <= 12; ++i) board.top.push_back({i, "p" + std::to_string(i), 1000 - i, false});
    board.around = {{41, "up", 500, false}, {42, "Me", 499, true}, {43, "down", 498, false}};
    board.players = 90;
    board.playerRank = 42;
    // World 1, level 3 and 9000 points, shown below as "level 1-3, 9,000".
    board.pending = {{1, 3, 9000}};
    // The second argument is the player's own best total, which shows up in the offline case
    // below; the last one picks English or Spanish.
    const LeaderboardOverlay::BoardColumns english = LeaderboardOverlay::BoardRows(board, 0, false, true);
    EXPECT_EQ(english.top, (std::vector<std::string>{"1. p1 - 999", "2. p2 - 998", "3. p3 - 997", "4. p4 - 996",
                                                     "5. p5 - 995", "6. p6 - 994", "7. p7 - 993", "8. p8 - 992",
                                                     "9. p9 - 991", "10. p10 - 990"}));
    // The order of this column matters to the checks that follow: neighbours, then the rank, then
    // pending scores, which puts the rank at index 3 and the pending line at index 4.
    EXPECT_EQ(english.place, (std::vector<std::string>{"41. up - 500", "42. Me - 499  <", "43. down - 498",
                                                       "Your rank: 42 / 90",
                                                       "Waiting for verification: level 1-3, 9,000"}));
    const LeaderboardOverlay::BoardColumns spanish = LeaderboardOverlay::BoardRows(board, 0, false, false);
    EXPECT_EQ(spanish.place[3], "Tu puesto: 42 / 90");
    EXPECT_EQ(spanish.place[4], "Pendiente de verificar: nivel 1-3, 9.000");

    // A player in the top ten: no neighbours repeated beside it.
    board.around = {{2, "p2", 998, false}, {3, "Me", 997, true}, {4, "p4", 996, false}};
    board.playerRank = 3;
    // Rank 3 is already among the top rows, so the neighbour rows are left out and the rank line
    // moves up to the front.
    EXPECT_EQ(LeaderboardOverlay::BoardRows(board, 0, false, true).place.front(), "Your rank: 3 / 90");

    board.offline = true;
    const LeaderboardOverlay::BoardColumns offline = LeaderboardOverlay::BoardRows(board, 7000, false, true);
    // Offline, the notice and the player's own best come before everything else in the column.
    EXPECT_EQ(offline.place[0], "Offline: the last board fetched.");
    EXPECT_EQ(offline.place[1], "Your best total: 7,000");
    EXPECT_EQ(offline.top[0], "1. p1 - 999") << "the last board fetched is still shown";

    board.offline = false;
    // Rank 0 stands for a player without a verified score. The neighbours and pending scores are
    // cleared too, so that a single line remains.
    board.playerRank = 0;
    board.around.clear();
    board.pending.clear();
    EXPECT_EQ(LeaderboardOverlay::BoardRows(board, 0, false, true).place,
              (std::vector<std::string>{"You have no verified score yet."}));
}

TEST_F(DesktopGameServicesTest, AnEmptyLeaderboardSaysSoAndALongOneShowsItsTopRows) {
    Open(R"({"leaderboardId": "total"})");
    LeaderboardOverlay& overlay = h->Create("overlay").AddComponent<LeaderboardOverlay>();
    overlay.Show({});
    EXPECT_EQ(overlay.Rows(), (std::vector<std::string>{"No scores yet"}));
    std::vector<LeaderboardEntry> many;
    // Scores fall from 100 by one each, so the tenth row is p9 with 91. The number in front is the
    // place in the list, not the player's id.
    for (int i = 0; i < 15; ++i) many.push_back({std::to_string(i), "p" + std::to_string(i), 100 - i});
    overlay.Show(many);
    // An assertion rather than an expectation, because back() on an empty list would be undefined.
    ASSERT_EQ(overlay.Rows().size(), LeaderboardOverlay::kMaxRows);
    EXPECT_EQ(overlay.Rows().back(), "10. p9 - 91");
}

}  // namespace
}  // namespace zb
