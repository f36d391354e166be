#pragma once
// The online leaderboard's store in SQLite (BoardStore.h): one database
// file (":memory:" keeps it while the server runs; SqliteDatabase.h says
// how it is opened), written by one server process. Every value reaches SQL through bound parameters.

#include <mutex>
#include <string>

#include "SqliteDatabase.h"
#include "leaderboard/BoardStore.h"
#include "leaderboard/DayBoardSql.h"

namespace zbserver {

class SqliteBoardStore : public BoardStore {
public:
    explicit SqliteBoardStore(const std::string& path);

    bool open() const override { return db_ != nullptr; }
    std::optional<BoardPlayer> Player(const std::string& id) override;
    bool SavePlayer(const std::string& id, const std::string& publicKey, const std::string& name) override;
    std::optional<int64_t> AddSubmission(const Claim& claim, bool verifiable) override;
    std::optional<SubmissionRecord> TakeJob(const std::set<std::string>& versions) override;
    void RequeueVersions(const std::set<std::string>& versions) override;
    void RequeueUnfinished() override;
    void Finish(int64_t id, bool accepted, const std::string& reason, const std::string& detail) override;
    std::optional<SubmissionRecord> Submission(int64_t id) override;
    std::vector<SubmissionRecord> Undecided(const std::string& playerId) override;
    std::vector<RankedPlayer> Top(int count) override;
    std::vector<RankedPlayer> Around(const std::string& playerId, int span, int64_t& rank) override;
    int64_t RankedPlayers() override;
    std::vector<RankedPlayer> DayTop(const std::string& day, int count) override;
    std::vector<RankedPlayer> DayAround(const std::string& day, const std::string& playerId, int span,
                                        int64_t& rank) override;
    int64_t DayPlayers(const std::string& day) override;

    // For benchmarks: `count` players with totals, in one transaction.
    void AddRankedPlayersForBenchmark(int64_t count, uint64_t seed);
    std::string lastError() const;

private:
    bool Exec(const char* sql);
    // Runs the day boards' statements (the mutex held by the caller).
    day_board_sql::Query DayQuery();
    int64_t RankOf(int64_t total, int64_t reachedBy);
    // `change` players more (or fewer) hold `total`.
    bool CountTotal(int64_t total, int64_t change);

    SqliteDatabase db_;
    mutable std::mutex mutex_;
    std::string lastError_;
};

}  // namespace zbserver
