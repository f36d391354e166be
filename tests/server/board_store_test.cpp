// The online leaderboard's store: a player's total is the sum of their
// verified level bests; ranks go from the highest total, equal totals in
// the order they were reached; only verified submissions count.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "leaderboard/SqliteBoardStore.h"
#include "tests/server/DayBoardChecks.h"
#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

class BoardStoreTest : public ::testing::Test {
protected:
    // A verified (or refused) result of `player` on level 1-`level`.
    void Result(const std::string& player, int32_t level, int32_t score, bool accepted = true) {
        store.SavePlayer(player, "key-" + player, "name " + player);
        const Claim claim{player, 1, level, 95, 2, score, "0.1.0", "tape", ""};
        const std::optional<int64_t> id = store.AddSubmission(claim, true);
        ASSERT_TRUE(id);
        const std::optional<SubmissionRecord> job = store.TakeJob({"0.1.0"});
        ASSERT_TRUE(job);
        ASSERT_EQ(job->id, *id);
        store.Finish(*id, accepted, accepted ? "" : "forged-score", "");
    }
    std::vector<std::string> TopIds() {
        std::vector<std::string> ids;
        for (const RankedPlayer& p : store.Top(10)) ids.push_back(p.id + "=" + std::to_string(p.total));
        return ids;
    }

    SqliteBoardStore store{":memory:"};
};

TEST_F(BoardStoreTest, TotalsAreSumsOfVerifiedLevelBests) {
    Result("ana", 1, 90000);
    Result("ana", 2, 95000);
    Result("ana", 1, 80000);                 // lower than the level's best: nothing changes
    Result("ana", 2, 200000, false);         // refused: never counts
    Result("ana", 1, 100000);                // a better best replaces the old one
    EXPECT_EQ(store.Player("ana")->total, 195000);
    EXPECT_EQ(TopIds(), (std::vector<std::string>{"ana=195000"}));
    EXPECT_EQ(store.RankedPlayers(), 1);
}

TEST_F(BoardStoreTest, EqualTotalsRankInTheOrderTheyWereReached) {
    Result("bea", 1, 50000);
    Result("ana", 1, 50000);
    Result("cid", 1, 70000);
    Result("dan", 1, 20000);
    Result("dan", 2, 30000);  // dan reaches 50000 last
    EXPECT_EQ(TopIds(), (std::vector<std::string>{"cid=70000", "bea=50000", "ana=50000", "dan=50000"}));
    // Raising a total moves the player past those they now beat, and their
    // new total counts as reached now.
    Result("bea", 2, 25000);
    Result("ana", 2, 25000);
    EXPECT_EQ(TopIds(), (std::vector<std::string>{"bea=75000", "ana=75000", "cid=70000", "dan=50000"}));

    int64_t rank = 0;
    const std::vector<RankedPlayer> around = store.Around("cid", 1, rank);
    EXPECT_EQ(rank, 3);
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0].id, "ana");
    EXPECT_EQ(around[0].rank, 2);
    EXPECT_EQ(around[1].id, "cid");
    EXPECT_EQ(around[2].id, "dan");
    EXPECT_EQ(around[2].rank, 4);
    store.Around("nobody", 2, rank);
    EXPECT_EQ(rank, 0) << "a player without a verified score has no rank";
}

TEST_F(BoardStoreTest, SubmissionsOfUnknownVersionsWaitAndTheKeyOfAPlayerStays) {
    store.SavePlayer("ana", "first-key", "Ana");
    store.SavePlayer("ana", "other-key", "Ana B");
    EXPECT_EQ(store.Player("ana")->publicKey, "first-key");
    EXPECT_EQ(store.Player("ana")->name, "Ana B");

    const Claim claim{"ana", 1, 1, 95, 2, 9000, "0.2.0", "tape", ""};
    const std::optional<int64_t> id = store.AddSubmission(claim, false);
    ASSERT_TRUE(id);
    EXPECT_FALSE(store.TakeJob({"0.1.0"}));
    EXPECT_EQ(store.Undecided("ana").size(), 1u);
    store.RequeueVersions({"0.2.0"});
    const std::optional<SubmissionRecord> job = store.TakeJob({"0.2.0"});
    ASSERT_TRUE(job);
    EXPECT_EQ(job->claim.score, 9000);
    store.RequeueUnfinished();  // a server stopped while verifying
    EXPECT_TRUE(store.TakeJob({"0.2.0"}));
}

TEST_F(BoardStoreTest, RunsOfTheDailyLevelCountOnTheirDaysBoardOnly) { testing::CheckDayBoards(store); }

TEST(BoardStoreFile, ABoardMadeBeforeTheDayBoardsOpensWithItsSubmissionsAndTakesDayRuns) {
    const zb::testing::TempFolder folder("old-board");
    const std::string file = (folder.path() / "board.db").string();
    {
        // The submissions table as the first boards made it, with one submission.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE submissions (id INTEGER PRIMARY KEY AUTOINCREMENT, player TEXT NOT NULL,"
                               " world INTEGER NOT NULL, level INTEGER NOT NULL, percent INTEGER NOT NULL,"
                               " stars INTEGER NOT NULL, score INTEGER NOT NULL, version TEXT NOT NULL,"
                               " tape TEXT NOT NULL, state INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT '',"
                               " detail TEXT NOT NULL DEFAULT '', received_at TEXT NOT NULL DEFAULT '');"
                               "INSERT INTO submissions (player, world, level, percent, stars, score, version, tape, state)"
                               " VALUES ('ana', 1, 3, 96, 2, 101000, '0.1.0', 'tape', 2);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    SqliteBoardStore store(file);
    ASSERT_TRUE(store.open()) << store.lastError();
    const std::optional<SubmissionRecord> old = store.Submission(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->claim.score, 101000);
    EXPECT_EQ(old->claim.day, "");
    testing::DayRun(store, "bea", "2027-01-04", 90000);
    EXPECT_EQ(store.DayPlayers("2027-01-04"), 1);
    // WAL stays with the file: another connection finds it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(other);
}

}  // namespace
}  // namespace zbserver
