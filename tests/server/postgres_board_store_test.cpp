// The online leaderboard's store in PostgreSQL, on a server the test starts:
// the same totals and ranks as the SQLite store, and verifiers on several
// connections taking each queued job once.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/PostgresBoardStore.h"
#include "tests/server/DayBoardChecks.h"
#include "tests/server/LocalPostgres.h"

namespace zbserver {
namespace {

// One PostgreSQL server serves the whole suite, while each test opens its own store on it and
// starts with emptied tables. Result() plays both sides of the queue: it saves a player, adds a
// submission, takes it back as a verifier would and finishes it as accepted or refused. The tests
// then read totals and ranks from the store. The concurrency test skips that helper, because it
// needs many jobs waiting at the same time.
class PostgresBoardStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { postgres_ = std::make_unique<zb::testing::LocalPostgres>(); }
    static void TearDownTestSuite() { postgres_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(postgres_->available()) << "PostgreSQL is needed here: " << postgres_->problem();
        store_ = std::make_unique<PostgresBoardStore>(postgres_->conninfo());
        ASSERT_TRUE(store_->open()) << store_->lastError();
        // A fresh board for each test (the store has made the tables).
        PGconn* connection = PQconnectdb(postgres_->conninfo().c_str());
        // Has to run after open(), or a new database would have no tables to empty. RESTART
        // IDENTITY also sets the id counters back, so no test depends on how many submissions
        // earlier ones made.
        PGresult* emptied = PQexec(connection, "TRUNCATE players, total_counts, submissions, level_bests, day_bests RESTART IDENTITY");
        EXPECT_EQ(PQresultStatus(emptied), PGRES_COMMAND_OK) << PQerrorMessage(connection);
        PQclear(emptied);
        PQfinish(connection);
    }
    void Result(const std::string& player, int32_t level, int32_t score, bool accepted = true) {
        store_->SavePlayer(player, "key-" + player, "name " + player);
        const std::optional<int64_t> id = store_->AddSubmission({player, 1, level, 95, 2, score, "0.1.0", "tape", ""}, true);
        ASSERT_TRUE(id);
        const std::optional<SubmissionRecord> job = store_->TakeJob({"0.1.0"});
        ASSERT_TRUE(job);
        // Holds only while the queue is empty on entry: the job taken must be the one just added.
        // A test that leaves jobs waiting cannot use this helper.
        ASSERT_EQ(job->id, *id);
        store_->Finish(*id, accepted, accepted ? "" : "forged-score", "");
    }
    // Turns the first ten places into text such as "ana=195000", so order and totals are compared
    // in one step.
    std::vector<std::string> TopIds() {
        std::vector<std::string> ids;
        for (const RankedPlayer& p : store_->Top(10)) ids.push_back(p.id + "=" + std::to_string(p.total));
        return ids;
    }

    static inline std::unique_ptr<zb::testing::LocalPostgres> postgres_;
    std::unique_ptr<PostgresBoardStore> store_;
};

TEST_F(PostgresBoardStoreTest, TotalsRanksAndTheOrderOfEqualTotalsMatchTheSqliteStore) {
    Result("ana", 1, 90000);
    Result("ana", 2, 95000);
    Result("ana", 1, 80000);
    Result("ana", 2, 200000, false);
    Result("ana", 1, 100000);
    // The total adds the best accepted score of each level. Level 1 had 90000, 80000 and 100000,
    // so 100000 counts; level 2 had 95000 and a refused 200000, so 95000 counts. Together that is
    // 195000.
    EXPECT_EQ(store_->Player("ana")->total, 195000);
    Result("bea", 1, 50000);
    Result("cid", 1, 50000);
    Result("dan", 1, 70000);
    // bea and cid are equal at 50000. bea comes first; her result was finished earlier and her id
    // also sorts first.
    EXPECT_EQ(TopIds(), (std::vector<std::string>{"ana=195000", "dan=70000", "bea=50000", "cid=50000"}));
    int64_t rank = 0;
    // One neighbour on each side of bea: dan at 2, bea at 3, cid at 4. Equal totals still get
    // ranks of their own, and bea's comes back through the last argument.
    const std::vector<RankedPlayer> around = store_->Around("bea", 1, rank);
    EXPECT_EQ(rank, 3);
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0].id, "dan");
    EXPECT_EQ(around[0].rank, 2);
    EXPECT_EQ(around[2].id, "cid");
    EXPECT_EQ(around[2].rank, 4);
    EXPECT_EQ(store_->RankedPlayers(), 4);
}

TEST_F(PostgresBoardStoreTest, VerifiersOnSeveralConnectionsTakeEveryJobOnce) {
    constexpr int kJobs = 40;
    constexpr int kVerifiers = 4;
    store_->SavePlayer("eve", "key", "Eve");
    std::set<int64_t> queued;
    for (int i = 0; i < kJobs; ++i)
        queued.insert(*store_->AddSubmission({"eve", 2, 1 + i % 20, 95, 2, 1000 * i, "0.9.0", "tape", ""}, true));
    // One list per thread, so the threads need no lock; they are read only after the joins.
    std::vector<std::vector<int64_t>> taken(kVerifiers);
    std::vector<std::thread> verifiers;
    for (int v = 0; v < kVerifiers; ++v) {
        verifiers.emplace_back([&, v] {
            // A store per thread, so the competition for jobs is settled in the database and not
            // inside one shared object.
            PostgresBoardStore own(postgres_->conninfo());
            // TakeJob returns nothing once no job is left to take, which ends the thread.
            while (const std::optional<SubmissionRecord> job = own.TakeJob({"0.9.0"})) {
                taken[v].push_back(job->id);
                own.Finish(job->id, true, "", "");
            }
        });
    }
    for (std::thread& t : verifiers) t.join();
    // A multiset keeps duplicates: a job taken twice makes it larger than 40, while the set built
    // from it below shows whether any job was missed.
    std::multiset<int64_t> all;
    for (const auto& jobs : taken) all.insert(jobs.begin(), jobs.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kJobs)) << "no job taken twice";
    EXPECT_EQ(std::set<int64_t>(all.begin(), all.end()), queued) << "every job taken";
    // Twenty levels, each best the later (higher) of its two scores.
    int64_t expected = 0;
    // Jobs i and i + 20 share a level, for example 5 and 25 on level 6 with 5000 and 25000. The
    // later ones, 20 to 39, add up to 590 * 1000 = 590000, in whatever order the verifiers finish
    // them.
    for (int i = 20; i < kJobs; ++i) expected += 1000 * i;
    EXPECT_EQ(store_->Player("eve")->total, expected);
}

TEST_F(PostgresBoardStoreTest, RunsOfTheDailyLevelCountOnTheirDaysBoardOnly) { testing::CheckDayBoards(*store_); }

}  // namespace
}  // namespace zbserver
