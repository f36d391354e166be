/*
 * Keeps the leaderboard in PostgreSQL, where several processes can share the tables. A submission
 * is inserted as queued or waiting for a version, is claimed for verification by one caller at a
 * time, and is then finished in one transaction that also updates level bests, player totals and
 * the count of players per total, or the day's board. Ranks are read from those counts and the
 * player rows. The database methods borrow a pooled connection and return an empty result, zero or
 * false when the store did not open. Query failures leave their text in a shared last error,
 * guarded by a mutex.
 */
#include "leaderboard/PostgresBoardStore.h"

#include <cstdlib>

#include "leaderboard/DayBoardSql.h"

namespace zbserver {

namespace {

// One statement each: a parameterised call runs one at a time.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " id TEXT PRIMARY KEY, public_key TEXT NOT NULL, name TEXT NOT NULL,"
    " total BIGINT NOT NULL DEFAULT 0, reached_by BIGINT NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS players_by_rank ON players (total DESC, reached_by) WHERE total > 0",
    "CREATE TABLE IF NOT EXISTS total_counts (total BIGINT PRIMARY KEY, players BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id BIGSERIAL PRIMARY KEY, player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " percent INTEGER NOT NULL, stars INTEGER NOT NULL, score INTEGER NOT NULL,"
    " version TEXT NOT NULL, tape TEXT NOT NULL, state INTEGER NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '', detail TEXT NOT NULL DEFAULT '',"
    " received_at TIMESTAMPTZ NOT NULL DEFAULT now())",
    // A board made before the day boards: its submissions gain their day.
    "ALTER TABLE submissions ADD COLUMN IF NOT EXISTS day TEXT NOT NULL DEFAULT ''",
    "CREATE INDEX IF NOT EXISTS submissions_queue ON submissions (state, version, id)",
    "CREATE INDEX IF NOT EXISTS submissions_of_player ON submissions (player, state)",
    "CREATE TABLE IF NOT EXISTS level_bests ("
    " player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " score INTEGER NOT NULL, submission BIGINT NOT NULL, PRIMARY KEY (player, world, level))",
    day_board_sql::kTable,
    day_board_sql::kIndex,
};

// The order matters: Result::Submission reads these columns by position, and both SELECT and
// RETURNING lists are built from this text. A column added or moved here needs the same change
// there.
constexpr const char* kSubmissionColumns =
    "id, player, world, level, percent, stars, score, version, tape, state, reason, detail, day";

// Parameters are handed over as text, so numbers are written out in decimal first.
std::string N(int64_t value) { return std::to_string(value); }
// The enum's number is what the state column stores. Renumbering SubmissionState would change the
// meaning of rows already in the table.
std::string S(SubmissionState state) { return std::to_string(static_cast<int>(state)); }

}  // namespace

// A query's result, read by row and column.
class PostgresBoardStore::Result {
public:
    explicit Result(PgResult result) : result_(std::move(result)) {}

    bool ok() const { return Succeeded(result_); }
    // A failed query counts as zero rows, so a caller that tests rows() == 1 has covered failure
    // as well.
    int rows() const { return ok() ? PQntuples(result_.get()) : 0; }
    int columns() const { return ok() ? PQnfields(result_.get()) : 0; }
    // The cell is copied into a string and stays valid after the result is gone. Row and column
    // are not checked here; callers look at rows() first. A NULL reads as an empty text.
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    // Text that does not start with a number gives 0, and so does a NULL.
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10); }
    // The number of rows a statement inserted or updated. An upsert whose WHERE turns the update
    // down reports 0, which is how Finish sees that a best did not improve.
    int64_t changed() const { return ok() ? std::strtoll(PQcmdTuples(result_.get()), nullptr, 10) : 0; }

    // Reads one row laid out as kSubmissionColumns; the day comes last, at position 12, although
    // it belongs to the claim.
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
        r.claim.day = Text(row, 12);
        return r;
    }

private:
    PgResult result_;
};

// Opens the connections, then creates whatever tables and indexes are not there yet. The schema
// statements can be repeated on an existing board, so each start runs them all.
PostgresBoardStore::PostgresBoardStore(const std::string& conninfo) : pool_(conninfo, kConnections) {
    if (!pool_.ok()) {
        // Written without the mutex because no other thread can hold the object during
        // construction.
        lastError_ = pool_.firstError();
        return;
    }
    auto connection = pool_.Borrow();
    // Several processes may create the tables at once the first time: one at a time, on one connection.
    open_ = Run(*connection, "SELECT pg_advisory_lock(31031)").ok();
    // The first failure stops the remaining statements, since later ones build on earlier tables,
    // but the loop still runs out so that the unlock below is reached.
    for (const char* statement : kSchema) open_ = open_ && Run(*connection, statement).ok();
    // An advisory lock of this kind belongs to the session, not to a statement. Left held on a
    // pooled connection, it would block the next process that starts.
    Run(*connection, "SELECT pg_advisory_unlock(31031)");
}

// Returns a copy made under the mutex, since another thread's Run may be replacing the text. A
// later success does not clear it.
std::string PostgresBoardStore::lastError() const {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

// The single path to the database for this class's statements: values fill $1, $2 and so on in
// order, and a failure is recorded before the result goes back to the caller.
PostgresBoardStore::Result PostgresBoardStore::Run(PgConnection& connection, const std::string& sql,
                                                   const std::vector<std::string>& values) {
    Result result(connection.Exec(sql, values));
    if (!result.ok()) {
        std::lock_guard lock(errorMutex_);
        lastError_ = connection.lastError();
    }
    return result;
}

// No value means either an unknown player or a failed query; lastError() may tell more about the
// second.
std::optional<BoardPlayer> PostgresBoardStore::Player(const std::string& id) {
    if (!open_) return std::nullopt;
    auto connection = pool_.Borrow();
    const Result r = Run(*connection, "SELECT id, public_key, name, total FROM players WHERE id = $1", {id});
    if (r.rows() != 1) return std::nullopt;
    return BoardPlayer{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Int(0, 3)};
}

// For a known id the name alone changes. The stored key, total and rank stay, so the first key
// saved for a player remains theirs even if a different one is passed, and the call still returns
// true.
bool PostgresBoardStore::SavePlayer(const std::string& id, const std::string& publicKey, const std::string& name) {
    if (!open_) return false;
    auto connection = pool_.Borrow();
    return Run(*connection,
               "INSERT INTO players (id, public_key, name) VALUES ($1, $2, $3) "
               "ON CONFLICT (id) DO UPDATE SET name = excluded.name",
               {id, publicKey, name})
        .ok();
}

// Returns the new row's id. Ids grow with arrival, and Finish later uses them to order players
// with equal totals.
std::optional<int64_t> PostgresBoardStore::AddSubmission(const Claim& c, bool verifiable) {
    if (!open_) return std::nullopt;
    auto connection = pool_.Borrow();
    const Result r =
        Run(*connection,
            "INSERT INTO submissions (player, world, level, percent, stars, score, version, tape, state, day) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id",
            {c.playerId, N(c.world), N(c.level), N(c.percent), N(c.stars), N(c.score), c.version, c.tape,
             S(verifiable ? SubmissionState::Queued : SubmissionState::WaitingForVersion), c.day});
    if (r.rows() != 1) return std::nullopt;
    return r.Int(0, 0);
}

// Versions are tried in the set's sorted order, and within a version the lowest id goes first.
// With job 5 for version "1.3" and job 9 for "1.2", a caller that has both gets job 9.
std::optional<SubmissionRecord> PostgresBoardStore::TakeJob(const std::set<std::string>& versions) {
    if (!open_) return std::nullopt;
    auto connection = pool_.Borrow();
    for (const std::string& version : versions) {
        // One statement: the row is locked, skipped by every other verifier
        // taking a job at the same moment, and marked as being verified.
        const Result r = Run(*connection,
                             (std::string("UPDATE submissions SET state = $1 WHERE id = ("
                                          "SELECT id FROM submissions WHERE state = $2 AND version = $3 "
                                          "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ") +
                              kSubmissionColumns),
                             {S(SubmissionState::Verifying), S(SubmissionState::Queued), version});
        // No row means nothing is queued for this version, or the statement failed; either way the
        // next version is tried.
        if (r.rows() == 1) return r.Submission(0);
    }
    return std::nullopt;
}

// Called for versions that can now be verified. The rows keep their ids, so jobs that waited come
// before later arrivals of the same version in TakeJob.
void PostgresBoardStore::RequeueVersions(const std::set<std::string>& versions) {
    if (!open_) return;
    auto connection = pool_.Borrow();
    for (const std::string& version : versions) {
        Run(*connection, "UPDATE submissions SET state = $1 WHERE state = $2 AND version = $3",
            {S(SubmissionState::Queued), S(SubmissionState::WaitingForVersion), version});
    }
}

void PostgresBoardStore::RequeueUnfinished() {
    // Shared by several processes: a job another process is verifying right
    // now is not taken from it. Only jobs older than an hour are requeued.
    if (!open_) return;
    auto connection = pool_.Borrow();
    Run(*connection, "UPDATE submissions SET state = $1 WHERE state = $2 AND received_at < now() - interval '1 hour'",
        {S(SubmissionState::Queued), S(SubmissionState::Verifying)});
}

// Adds `change` to the number of players standing at `total`. Totals of zero are not ranked and so
// are not counted, which lets Finish pass a new player's old total of 0 without a special case.
bool PostgresBoardStore::CountTotal(PgConnection& connection, int64_t total, int64_t change) {
    if (total <= 0) return true;
    return Run(connection,
               "INSERT INTO total_counts (total, players) VALUES ($1, $2) "
               "ON CONFLICT (total) DO UPDATE SET players = total_counts.players + excluded.players",
               {N(total), N(change)})
        .ok();
}

// Records the verdict and, for an accepted run, its effect on the boards. The steps share one
// transaction because the totals and their counts must move together; after a failed step the rest
// are skipped and the lambda returns false.
void PostgresBoardStore::Finish(int64_t id, bool accepted, const std::string& reason, const std::string& detail) {
    if (!open_) return;
    auto connection = pool_.Borrow();
    connection->Transaction([&] {
        // RETURNING day does two jobs: it shows that the submission exists and tells which board
        // the run belongs to.
        const Result marked =
            Run(*connection, "UPDATE submissions SET state = $1, reason = $2, detail = $3 WHERE id = $4 RETURNING day",
                {S(accepted ? SubmissionState::Accepted : SubmissionState::Refused), reason, detail, N(id)});
        bool ok = marked.rows() == 1;
        if (ok && accepted && !marked.Text(0, 0).empty()) {
            // A run of a day's level counts on that day's board only.
            ok = Run(*connection, day_board_sql::kRecordBest, {N(id)}).ok();
        } else if (ok && accepted) {
            // The player's row is locked first: two verifiers finishing jobs of
            // one player add up their totals one after the other.
            const Result player = Run(*connection,
                                      "SELECT p.id, p.total FROM players p JOIN submissions s ON s.player = p.id "
                                      "WHERE s.id = $1 FOR UPDATE OF p",
                                      {N(id)});
            // No row here means the submission's player was not saved beforehand, so the run
            // cannot count.
            ok = player.rows() == 1;
            if (ok) {
                const std::string playerId = player.Text(0, 0);
                // Read under the row lock, before the update below replaces it: this is the total
                // whose count must drop by one.
                const int64_t oldTotal = player.Int(0, 1);
                // Inserts the first result on a level, or replaces the old one if the new score is
                // strictly higher. With a best of 40000, a run of 40000 changes no row, so the
                // player keeps both their total and their place among ties.
                const Result best = Run(*connection,
                                        "INSERT INTO level_bests (player, world, level, score, submission) "
                                        "SELECT player, world, level, score, id FROM submissions WHERE id = $1 "
                                        "ON CONFLICT (player, world, level) DO UPDATE SET score = excluded.score, "
                                        "submission = excluded.submission WHERE excluded.score > level_bests.score",
                                        {N(id)});
                ok = best.ok();
                if (ok && best.changed() > 0) {
                    // The total is summed afresh from the level bests instead of adding a
                    // difference. reached_by becomes this submission's id, so among equal totals
                    // the lower id ranks first.
                    const Result total =
                        Run(*connection,
                            "UPDATE players SET total = (SELECT COALESCE(SUM(score), 0) FROM level_bests "
                            "WHERE player = $1), reached_by = $2 WHERE id = $1 RETURNING total",
                            {playerId, N(id)});
                    // Moves the player from one count to the other: going from 90000 to 100000
                    // takes one from the row for 90000 and adds one to the row for 100000.
                    ok = total.rows() == 1 && CountTotal(*connection, oldTotal, -1) &&
                         CountTotal(*connection, total.Int(0, 0), +1);
                }
            }
        }
        return ok;
    });
}

std::optional<SubmissionRecord> PostgresBoardStore::Submission(int64_t id) {
    if (!open_) return std::nullopt;
    auto connection = pool_.Borrow();
    const Result r =
        Run(*connection, (std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = $1"), {N(id)});
    if (r.rows() != 1) return std::nullopt;
    return r.Submission(0);
}

// The player's submissions still without a verdict, oldest first. A failed query gives an empty
// list, the same as having none.
std::vector<SubmissionRecord> PostgresBoardStore::Undecided(const std::string& playerId) {
    std::vector<SubmissionRecord> found;
    if (!open_) return found;
    auto connection = pool_.Borrow();
    const Result r = Run(
        *connection,
        (std::string("SELECT ") + kSubmissionColumns +
         " FROM submissions WHERE player = $1 AND state IN ($2, $3, $4) ORDER BY id"),
        {playerId, S(SubmissionState::Queued), S(SubmissionState::Verifying), S(SubmissionState::WaitingForVersion)});
    for (int i = 0; i < r.rows(); ++i) found.push_back(r.Submission(i));
    return found;
}

// Rank is the players with a higher total, plus those with the same total who reached it earlier,
// plus one. With two players at 9000 and one earlier at 7000, a player at 7000 is 2 + 1 + 1 = 4th.
// Summing counts per total avoids walking all higher player rows. A failed query gives 0, which is
// no real rank.
int64_t PostgresBoardStore::RankOf(PgConnection& connection, int64_t total, int64_t reachedBy) {
    const Result higher =
        Run(connection, "SELECT COALESCE(SUM(players), 0) FROM total_counts WHERE total > $1", {N(total)});
    const Result earlier =
        Run(connection, "SELECT COUNT(*) FROM players WHERE total > 0 AND total = $1 AND reached_by < $2",
            {N(total), N(reachedBy)});
    if (higher.rows() != 1 || earlier.rows() != 1) return 0;
    return higher.Int(0, 0) + earlier.Int(0, 0) + 1;
}

std::vector<RankedPlayer> PostgresBoardStore::Top(int count) {
    std::vector<RankedPlayer> top;
    if (!open_) return top;
    auto connection = pool_.Borrow();
    const Result r =
        Run(*connection, "SELECT id, name, total FROM players WHERE total > 0 ORDER BY total DESC, reached_by LIMIT $1",
            {N(count)});
    // The rows arrive in rank order, so the position gives the rank, and equal totals still get
    // different ranks.
    for (int i = 0; i < r.rows(); ++i) top.push_back({i + 1, r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
    return top;
}

// Lists up to `span` players ranked before this one, the player, and up to `span` after, best
// first. `rank` stays 0 and the list empty when the player is unknown or has no points.
std::vector<RankedPlayer> PostgresBoardStore::Around(const std::string& playerId, int span, int64_t& rank) {
    std::vector<RankedPlayer> around;
    rank = 0;
    if (!open_) return around;
    auto connection = pool_.Borrow();
    const Result me = Run(*connection, "SELECT total, reached_by FROM players WHERE id = $1 AND total > 0", {playerId});
    if (me.rows() != 1) return around;
    const int64_t total = me.Int(0, 0), reachedBy = me.Int(0, 1);
    rank = RankOf(*connection, total, reachedBy);
    // Each half of "ranked before" and "ranked after" is one range of the
    // index on (total DESC, reached_by); an OR of them would not be.
    const Result above =
        Run(*connection,
            "SELECT id, name, total FROM ("
            " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total = $1 AND reached_by < $2"
            "  ORDER BY total DESC, reached_by DESC LIMIT $3)"
            " UNION ALL"
            " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total > $1"
            "  ORDER BY total, reached_by DESC LIMIT $3)) AS before"
            " ORDER BY total, reached_by DESC LIMIT $3",
            {N(total), N(reachedBy), N(span)});
    // The rows come nearest first, so they are walked backwards to put the best on top. For rank
    // 10 and three rows, i runs 2, 1, 0 and gives ranks 7, 8, 9.
    for (int i = above.rows() - 1; i >= 0; --i)
        around.push_back({rank - 1 - i, above.Text(i, 0), above.Text(i, 1), above.Int(i, 2)});
    // The >= lets the player's own row in as the first one, hence span + 1. Each half has the full
    // limit because either may have to fill the list alone.
    const Result below =
        Run(*connection,
            "SELECT id, name, total FROM ("
            " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total = $1 AND reached_by >= $2"
            "  ORDER BY total DESC, reached_by LIMIT $3)"
            " UNION ALL"
            " (SELECT id, name, total, reached_by FROM players WHERE total > 0 AND total < $1"
            "  ORDER BY total DESC, reached_by LIMIT $3)) AS after"
            " ORDER BY total DESC, reached_by LIMIT $3",
            {N(total), N(reachedBy), N(span + 1)});
    // Row 0 is the player at `rank`; with rank 10 and a span of 2 the rows become 10, 11 and 12.
    for (int i = 0; i < below.rows(); ++i)
        around.push_back({rank + i, below.Text(i, 0), below.Text(i, 1), below.Int(i, 2)});
    return around;
}

void PostgresBoardStore::AddRankedPlayersForBenchmark(int64_t count, uint64_t seed) {
    if (!open_) return;
    // setseed acts on the session, so the random() calls below must run on this same connection.
    // Seeds are reduced to 0 up to 0.999: 1234 becomes 0.234, and seeds with equal last three
    // digits give the same totals.
    auto connection = pool_.Borrow();
    // Whole thousands, as level scores are: sixty levels of at most 110000.
    Run(*connection, "SELECT setseed($1)", {std::to_string(static_cast<double>(seed % 1000) / 1000.0)});
    // The bulk insert bypasses CountTotal, so the counts are rebuilt from all players. Doing it in
    // one transaction keeps other connections from seeing the counts emptied. Ids that already
    // exist are left as they are.
    connection->Transaction([&] {
        return Run(*connection,
                   "INSERT INTO players (id, public_key, name, total, reached_by) "
                   "SELECT 'bench-' || i, '', 'player ' || i, 1000 * (1 + floor(random() * 6600))::bigint, i "
                   "FROM generate_series(0, $1 - 1) AS i ON CONFLICT (id) DO NOTHING",
                   {N(count)})
                   .ok() &&
               Run(*connection, "DELETE FROM total_counts").ok() &&
               Run(*connection,
                   "INSERT INTO total_counts (total, players) SELECT total, COUNT(*) FROM players "
                   "WHERE total > 0 GROUP BY total")
                   .ok();
    });
    // Refreshes the planner's statistics, which the bulk insert has made out of date; without them
    // the ranking queries might not use the index.
    Run(*connection, "ANALYZE players");
}

// Adapts Run to the function type that the day board's shared SQL expects. It holds the connection
// by reference, so it must be used while that connection is still borrowed, as the callers below
// do.
day_board_sql::Query PostgresBoardStore::DayQuery(PgConnection& connection) {
    return [this, &connection](const char* sql, const std::vector<day_board_sql::Value>& values) {
        std::vector<std::string> texts;
        // Each value is either a whole number, written in decimal, or a text passed as it is.
        for (const day_board_sql::Value& value : values)
            texts.push_back(std::holds_alternative<int64_t>(value) ? N(std::get<int64_t>(value))
                                                                   : std::get<std::string>(value));
        const Result r = Run(connection, sql, texts);
        // A failed query gives no rows, so the day board code sees it as an empty answer; the
        // error text is in lastError_.
        std::vector<day_board_sql::Row> rows(static_cast<size_t>(r.rows()));
        for (int i = 0; i < r.rows(); ++i)
            for (int c = 0; c < r.columns(); ++c) rows[static_cast<size_t>(i)].push_back(r.Text(i, c));
        return rows;
    };
}

std::vector<RankedPlayer> PostgresBoardStore::DayTop(const std::string& day, int count) {
    if (!open_) return {};
    auto connection = pool_.Borrow();
    return day_board_sql::Top(DayQuery(*connection), day, count);
}

std::vector<RankedPlayer> PostgresBoardStore::DayAround(const std::string& day, const std::string& playerId, int span,
                                                        int64_t& rank) {
    // Set before the open check, so a store that did not open reports no rank instead of leaving
    // the caller's old value.
    rank = 0;
    if (!open_) return {};
    auto connection = pool_.Borrow();
    return day_board_sql::Around(DayQuery(*connection), day, playerId, span, rank);
}

int64_t PostgresBoardStore::DayPlayers(const std::string& day) {
    if (!open_) return 0;
    auto connection = pool_.Borrow();
    return day_board_sql::Players(DayQuery(*connection), day);
}

// Adds up the counts per total instead of counting player rows, so players without points are left
// out. COALESCE turns the NULL that SUM gives on an empty table into 0.
int64_t PostgresBoardStore::RankedPlayers() {
    if (!open_) return 0;
    auto connection = pool_.Borrow();
    const Result r = Run(*connection, "SELECT COALESCE(SUM(players), 0) FROM total_counts", {});
    return r.rows() == 1 ? r.Int(0, 0) : 0;
}

}  // namespace zbserver
