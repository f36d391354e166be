#pragma once
// The online leaderboard's store in PostgreSQL (BoardStore.h), for several
// server processes and verifier machines sharing one board: verifiers take
// jobs with FOR UPDATE SKIP LOCKED, so each queued submission goes to one of
// them, and a player's row is locked while their total changes. One
// connection per store, used by one call at a time; every value reaches SQL
// as a parameter. The connection string may hold a password: it is never
// logged.

#include <mutex>
#include <string>

#include "leaderboard/BoardStore.h"

struct pg_conn;

namespace zbserver {

class PostgresBoardStore : public BoardStore {
public:
    // Connects with libpq's `conninfo` and creates the tables if needed.
    explicit PostgresBoardStore(const std::string& conninfo);
    ~PostgresBoardStore() override;
    PostgresBoardStore(const PostgresBoardStore&) = delete;
    PostgresBoardStore& operator=(const PostgresBoardStore&) = delete;

    bool open() const override { return connection_ != nullptr; }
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

    // For benchmarks: `count` players with totals (and the counts rebuilt).
    void AddRankedPlayersForBenchmark(int64_t count, uint64_t seed);
    std::string lastError() const;

private:
    class Result;
    Result Run(const char* sql, const std::vector<std::string>& values);
    bool Exec(const char* sql);
    int64_t RankOf(int64_t total, int64_t reachedBy);
    bool CountTotal(int64_t total, int64_t change);

    pg_conn* connection_ = nullptr;
    mutable std::mutex mutex_;
    std::string lastError_;
};

}  // namespace zbserver
