#include "leaderboard/PostgresBoardStore.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace zbserver {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id TEXT PRIMARY KEY, public_key TEXT NOT NULL, name TEXT NOT NULL,"
    " total BIGINT NOT NULL DEFAULT 0, reached_by BIGINT NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS players_by_rank ON players (total DESC, reached_by) WHERE total > 0;"
    "CREATE TABLE IF NOT EXISTS total_counts (total BIGINT PRIMARY KEY, players BIGINT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id BIGSERIAL PRIMARY KEY, player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " percent INTEGER NOT NULL, stars INTEGER NOT NULL, score INTEGER NOT NULL,"
    " version TEXT NOT NULL, tape TEXT NOT NULL, state INTEGER NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '', detail TEXT NOT NULL DEFAULT '',"
    " received_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS submissions_queue ON submissions (state, version, id);"
    "CREATE INDEX IF NOT EXISTS submissions_of_player ON submissions (player, state);"
    "CREATE TABLE IF NOT EXISTS level_bests ("
    " player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " score INTEGER NOT NULL, submission BIGINT NOT NULL, PRIMARY KEY (player, world, level));";

constexpr const char* kSubmissionColumns =
    "id, player, world, level, percent, stars, score, version, tape, state, reason, detail";

std::string N(int64_t value) { return std::to_string(value); }
std::string S(SubmissionState state) { return std::to_string(static_cast<int>(state)); }

}  // namespace

// A query's result, cleared however the call ends.
class PostgresBoardStore::Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool ok() const {
        const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int rows() const { return ok() ? PQntuples(result_) : 0; }
    std::string Text(int row, int column) const { return PQgetvalue(result_, row, column); }
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10); }
    int64_t changed() const { return ok() ? std::strtoll(PQcmdTuples(result_), nullptr, 10) : 0; }

    SubmissionRecord Submission(int row) const {
        SubmissionRecord r;
        r.id = Int(row, 0);
        r.claim.playerId = Text(row, 1);
        r.claim.world = static_cast<int32_t>(Int(row, 2));
        r.claim.level = static_cast<int32_t>(Int(row, 3));
        r.claim.percent = static_cast<int32_t>(Int(row, 4));
        r.claim.stars = static_cast<int32_t>(Int(row, 5));
        r.claim.score = static_cast<int32_t>(Int(row, 6));
        r.claim.version = Text(row, 7);
        r.claim.tape = Text(row, 8);
        r.state = static_cast<SubmissionState>(Int(row, 9));
        r.reason = Text(row, 10);
        r.detail = Text(row, 11);
        return r;
    }

private:
    PGresult* result_;
};

PostgresBoardStore::PostgresBoardStore(const std::string& conninfo) {
    connection_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        lastError_ = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        return;
    }
    // Several processes may create the tables at once the first time.
    if (!Exec("SET client_min_messages = warning") || !Exec("SELECT pg_advisory_lock(31031)") || !Exec(kSchema)) {
        PQfinish(connection_);
        connection_ = nullptr;
        return;
    }
    Exec("SELECT pg_advisory_unlock(31031)");
}

PostgresBoardStore::~PostgresBoardStore() {
    if (connection_) PQfinish(connection_);
}

std::string PostgresBoardStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

PostgresBoardStore::Result PostgresBoardStore::Run(const char* sql, const std::vector<std::string>& values) {
    std::vector<const char*> pointers;
    for (const std::string& value : values) pointers.push_back(value.c_str());
    Result result(PQexecParams(connection_, sql, static_cast<int>(pointers.size()), nullptr, pointers.data(), nullptr,
                               nullptr, 0));
    if (!result.ok()) lastError_ = PQerrorMessage(connection_);
    return result;
}

bool PostgresBoardStore::Exec(const char* sql) {
    Result result(PQexec(connection_, sql));
    if (!result.ok()) lastError_ = PQerrorMessage(connection_);
    return result.ok();
}

std::optional<BoardPlayer> PostgresBoardStore::Player(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (!connection_) return std::nullopt;
    const Result r = Run("SELECT id, public_key, name, total FROM players WHERE id = $1", {id});
    if (r.rows() != 1) return std::nullopt;
    return BoardPlayer{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Int(0, 3)};
}

bool PostgresBoardStore::SavePlayer(const std::string& id, const std::string& publicKey, const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!connection_) return false;
    return Run("INSERT INTO players (id, public_key, name) VALUES ($1, $2, $3) "
               "ON CONFLICT (id) DO UPDATE SET name = excluded.name",
               {id, publicKey, name})
        .ok();
}

std::optional<int64_t> PostgresBoardStore::AddSubmission(const Claim& c, bool verifiable) {
    std::lock_guard lock(mutex_);
    if (!connection_) return std::nullopt;
    const Result r = Run("INSERT INTO submissions (player, world, level, percent, stars, score, version, tape, state) "
                         "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING id",
                         {c.playerId, N(c.world), N(c.level), N(c.percent), N(c.stars), N(c.score), c.version, c.tape,
                          S(verifiable ? SubmissionState::Queued : SubmissionState::WaitingForVersion)});
    if (r.rows() != 1) return std::nullopt;
    return r.Int(0, 0);
}

std::optional<SubmissionRecord> PostgresBoardStore::TakeJob(const std::set<std::string>& versions) {
    std::lock_guard lock(mutex_);
    if (!connection_) return std::nullopt;
    for (const std::string& version : versions) {
        // One statement: the row is locked, skipped by every other verifier
        // taking a job at the same moment, and marked as being verified.
        const Result r = Run((std::string("UPDATE submissions SET state = $1 WHERE id = ("
                                          "SELECT id FROM submissions WHERE state = $2 AND version = $3 "
                                          "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ") +
                              kSubmissionColumns)
                                 .c_str(),
                             {S(SubmissionState::Verifying), S(SubmissionState::Queued), version});
        if (r.rows() == 1) return r.Submission(0);
    }
    return std::nullopt;
}

void PostgresBoardStore::RequeueVersions(const std::set<std::string>& versions) {
    std::lock_guard lock(mutex_);
    if (!connection_) return;
    for (const std::string& version : versions) {
        Run("UPDATE submissions SET state = $1 WHERE state = $2 AND version = $3",
            {S(SubmissionState::Queued), S(SubmissionState::WaitingForVersion), version});
    }
}

void PostgresBoardStore::RequeueUnfinished() {
    // Shared by several processes: a job another process is verifying right
    // now is not taken from it. Only jobs older than an hour are requeued.
    std::lock_guard lock(mutex_);
    if (!connection_) return;
    Run("UPDATE submissions SET state = $1 WHERE state = $2 AND received_at < now() - interval '1 hour'",
        {S(SubmissionState::Queued), S(SubmissionState::Verifying)});
}

bool PostgresBoardStore::CountTotal(int64_t total, int64_t change) {
    if (total <= 0) return true;
    return Run("INSERT INTO total_counts (total, players) VALUES ($1, $2) "
               "ON CONFLICT (total) DO UPDATE SET players = total_counts.players + excluded.players",
               {N(total), N(change)})
        .ok();
}

void PostgresBoardStore::Finish(int64_t id, bool accepted, const std::string& reason, const std::string& detail) {
    std::lock_guard lock(mutex_);
    if (!connection_ || !Exec("BEGIN")) return;
    bool ok = Run("UPDATE submissions SET state = $1, reason = $2, detail = $3 WHERE id = $4",
                  {S(accepted ? SubmissionState::Accepted : SubmissionState::Refused), reason, detail, N(id)})
                  .ok();
    if (ok && accepted) {
        // The player's row is locked first: two verifiers finishing jobs of
        // one player add up their totals one after the other.
        const Result player = Run("SELECT p.id, p.total FROM players p JOIN submissions s ON s.player = p.id "
                                  "WHERE s.id = $1 FOR UPDATE OF p",
                                  {N(id)});
        ok = player.rows() == 1;
        if (ok) {
            const std::string playerId = player.Text(0, 0);
            const int64_t oldTotal = player.Int(0, 1);
            const Result best = Run("INSERT INTO level_bests (player, world, level, score, submission) "
                                    "SELECT player, world, level, score, id FROM submissions WHERE id = $1 "
                                    "ON CONFLICT (player, world, level) DO UPDATE SET score = excluded.score, "
                                    "submission = excluded.submission WHERE excluded.score > level_bests.score",
                                    {N(id)});
            ok = best.ok();
            if (ok && best.changed() > 0) {
                const Result total = Run("UPDATE players SET total = (SELECT COALESCE(SUM(score), 0) FROM level_bests "
                                         "WHERE player = $1), reached_by = $2 WHERE id = $1 RETURNING total",
                                         {playerId, N(id)});
                ok = total.rows() == 1 && CountTotal(oldTotal, -1) && CountTotal(total.Int(0, 0), +1);
            }
        }
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
}

std::optional<SubmissionRecord> PostgresBoardStore::Submission(int64_t id) {
    std::lock_guard lock(mutex_);
    if (!connection_) return std::nullopt;
    const Result r = Run((std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = $1").c_str(), {N(id)});
    if (r.rows() != 1) return std::nullopt;
    return r.Submission(0);
}

std::vector<SubmissionRecord> PostgresBoardStore::Undecided(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    std::vector<SubmissionRecord> found;
    if (!connection_) return found;
    const Result r = Run((std::string("SELECT ") + kSubmissionColumns +
                          " FROM submissions WHERE player = $1 AND state IN ($2, $3, $4) ORDER BY id")
                             .c_str(),
                         {playerId, S(SubmissionState::Queued), S(SubmissionState::Verifying),
                          S(SubmissionState::WaitingForVersion)});
    for (int i = 0; i < r.rows(); ++i) found.push_back(r.Submission(i));
    return found;
}

int64_t PostgresBoardStore::RankOf(int64_t total, int64_t reachedBy) {
    const Result higher = Run("SELECT COALESCE(SUM(players), 0) FROM total_counts WHERE total > $1", {N(total)});
    const Result earlier = Run("SELECT COUNT(*) FROM players WHERE total > 0 AND total = $1 AND reached_by < $2",
                               {N(total), N(reachedBy)});
    if (higher.rows() != 1 || earlier.rows() != 1) return 0;
    return higher.Int(0, 0) + earlier.Int(0, 0) + 1;
}

std::vector<RankedPlayer> PostgresBoardStore::Top(int count) {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> top;
    if (!connection_) return top;
    const Result r =
        Run("SELECT id, name, total FROM players WHERE total > 0 ORDER BY total DESC, reached_by LIMIT $1", {N(count)});
    for (int i = 0; i < r.rows(); ++i) top.push_back({i + 1, r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
    return top;
}

std::vector<RankedPlayer> PostgresBoardStore::Around(const std::string& playerId, int span, int64_t& rank) {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> around;
    rank = 0;
    if (!connection_) return around;
    const Result me = Run("SELECT total, reached_by FROM players WHERE id = $1 AND total > 0", {playerId});
    if (me.rows() != 1) return around;
    const int64_t total = me.Int(0, 0), reachedBy = me.Int(0, 1);
    rank = RankOf(total, reachedBy);
    // Each half of "ranked before" and "ranked after" is one range of the
    // index on (total DESC, reached_by); an OR of them would not be.
    const Result above = Run("SELECT id, name, total FROM ("
                             " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total = $1 AND reached_by < $2"
                             "  ORDER BY total DESC, reached_by DESC LIMIT $3)"
                             " UNION ALL"
                             " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total > $1"
                             "  ORDER BY total, reached_by DESC LIMIT $3)) AS before"
                             " ORDER BY total, reached_by DESC LIMIT $3",
                             {N(total), N(reachedBy), N(span)});
    for (int i = above.rows() - 1; i >= 0; --i)
        around.push_back({rank - 1 - i, above.Text(i, 0), above.Text(i, 1), above.Int(i, 2)});
    const Result below = Run("SELECT id, name, total FROM ("
                             " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total = $1 AND reached_by >= $2"
                             "  ORDER BY total DESC, reached_by LIMIT $3)"
                             " UNION ALL"
                             " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total < $1"
                             "  ORDER BY total DESC, reached_by LIMIT $3)) AS after"
                             " ORDER BY total DESC, reached_by LIMIT $3",
                             {N(total), N(reachedBy), N(span + 1)});
    for (int i = 0; i < below.rows(); ++i) around.push_back({rank + i, below.Text(i, 0), below.Text(i, 1), below.Int(i, 2)});
    return around;
}

void PostgresBoardStore::AddRankedPlayersForBenchmark(int64_t count, uint64_t seed) {
    std::lock_guard lock(mutex_);
    if (!connection_) return;
    // Whole thousands, as level scores are: sixty levels of at most 110000.
    Run("SELECT setseed($1)", {std::to_string(static_cast<double>(seed % 1000) / 1000.0)});
    Exec("BEGIN");
    Run("INSERT INTO players (id, public_key, name, total, reached_by) "
        "SELECT 'bench-' || i, '', 'player ' || i, 1000 * (1 + floor(random() * 6600))::bigint, i "
        "FROM generate_series(0, $1 - 1) AS i ON CONFLICT (id) DO NOTHING",
        {N(count)});
    Exec("DELETE FROM total_counts");
    Exec("INSERT INTO total_counts (total, players) SELECT total, COUNT(*) FROM players WHERE total > 0 GROUP BY total");
    Exec("COMMIT");
    Exec("ANALYZE players");
}

int64_t PostgresBoardStore::RankedPlayers() {
    std::lock_guard lock(mutex_);
    if (!connection_) return 0;
    const Result r = Run("SELECT COALESCE(SUM(players), 0) FROM total_counts", {});
    return r.rows() == 1 ? r.Int(0, 0) : 0;
}

}  // namespace zbserver
