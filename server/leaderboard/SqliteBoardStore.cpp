/*
 * Keeps players, submissions, best scores and ranks in one SQLite connection, with one mutex that
 * the public methods hold for their whole run. A submission enters through AddSubmission, is
 * handed out by TakeJob and gets its verdict in Finish, which carries an accepted score on to a
 * day's board or to the player's level bests, total and the counts per total. Top, Around and
 * RankOf read ranks from those totals and counts, so the two must change together. The private
 * helpers take no lock and rely on their caller's. When opening failed, db_ is null and the
 * methods return empty results.
 */
#include "leaderboard/SqliteBoardStore.h"

#include <sqlite3.h>

#include <random>

#include "SqliteStatement.h"
#include "leaderboard/DayBoardSql.h"

namespace zbserver {

namespace {

// A rank is the number of players with a higher total plus those with the
// same total who reached it earlier, plus one. The first part is a sum over
// `total_counts` (players per total: totals are whole thousands, so there
// are a few thousand rows however many players there are), the second a
// range of the index on (total, reached_by).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " public_key TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " total INTEGER NOT NULL DEFAULT 0,"
    " reached_by INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS players_by_rank ON players (total DESC, reached_by) WHERE total > 0;"
    "CREATE TABLE IF NOT EXISTS total_counts (total INTEGER PRIMARY KEY, players INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " percent INTEGER NOT NULL, stars INTEGER NOT NULL, score INTEGER NOT NULL,"
    " version TEXT NOT NULL, tape TEXT NOT NULL,"
    " state INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT '', detail TEXT NOT NULL DEFAULT '',"
    " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
    " day TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX IF NOT EXISTS submissions_queue ON submissions (state, id);"
    "CREATE INDEX IF NOT EXISTS submissions_of_player ON submissions (player, state);"
    "CREATE TABLE IF NOT EXISTS level_bests ("
    " player TEXT NOT NULL, world INTEGER NOT NULL, level INTEGER NOT NULL,"
    " score INTEGER NOT NULL, submission INTEGER NOT NULL,"
    " PRIMARY KEY (player, world, level));";

using Statement = SqliteStatement;

// ReadSubmission reads these columns by position, so the order here and the indexes there must
// change together: state is index 9 and day, the last, is 12.
constexpr const char* kSubmissionColumns =
    "id, player, world, level, percent, stars, score, version, tape, state, reason, detail, day";

// Expects a statement that stands on a row and selects exactly kSubmissionColumns. The state is
// cast from the stored integer unchecked, so the numeric values of SubmissionState are part of the
// database format and must not be renumbered.
SubmissionRecord ReadSubmission(const Statement& st) {
    SubmissionRecord r;
    r.id = st.Int(0);
    r.claim.playerId = st.Text(1);
    r.claim.world = static_cast<int32_t>(st.Int(2));
    r.claim.level = static_cast<int32_t>(st.Int(3));
    r.claim.percent = static_cast<int32_t>(st.Int(4));
    r.claim.stars = static_cast<int32_t>(st.Int(5));
    r.claim.score = static_cast<int32_t>(st.Int(6));
    r.claim.version = st.Text(7);
    r.claim.tape = st.Text(8);
    r.state = static_cast<SubmissionState>(st.Int(9));
    r.reason = st.Text(10);
    r.detail = st.Text(11);
    r.claim.day = st.Text(12);
    return r;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new state lacks a name. A number
// outside the enum, which a cast from the database can produce, falls through to the last return.
const char* StateName(SubmissionState state) {
    switch (state) {
        case SubmissionState::Queued: return "queued";
        case SubmissionState::Verifying: return "verifying";
        case SubmissionState::Accepted: return "accepted";
        case SubmissionState::Refused: return "refused";
        case SubmissionState::WaitingForVersion: return "waiting for its version";
    }
    return "unknown";
}

// If any step fails db_ ends up null, which open() reports and the other methods test before they
// touch the database.
SqliteBoardStore::SqliteBoardStore(const std::string& path) {
    db_ = OpenSqliteDatabase(path, kSchema, lastError_);
    if (!db_) return;
    // A board made before the day boards: its submissions gain their day.
    Statement columns(db_.get(), "SELECT COUNT(*) FROM pragma_table_info('submissions') WHERE name = 'day'");
    // CREATE TABLE IF NOT EXISTS leaves an existing table's columns as they are, so kSchema alone
    // would not add the day. The count is 1 when the column exists and 0 when it doesn't; adding
    // it twice would be an error in SQLite. Older rows get '', which Finish takes as a run outside
    // the day boards.
    const bool hasDay = columns.Row() && columns.Int(0) == 1;
    if ((!hasDay && !Exec("ALTER TABLE submissions ADD COLUMN day TEXT NOT NULL DEFAULT ''")) ||
        !Exec(day_board_sql::kTable) || !Exec(day_board_sql::kIndex))
        db_.reset();
}

std::string SqliteBoardStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

// Takes no lock: the methods that call it already hold the mutex, and std::mutex can't be locked
// twice by one thread. Only for fixed SQL without parameters or result rows.
bool SqliteBoardStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        lastError_ = error ? error : "statement failed";
        // SQLite allocates the message and the caller must free it, after the copy into
        // lastError_. Freeing null does nothing.
        sqlite3_free(error);
        return false;
    }
    return true;
}

// An unknown id and a database that isn't open both give nullopt.
std::optional<BoardPlayer> SqliteBoardStore::Player(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    Statement st(db_.get(), "SELECT id, public_key, name, total FROM players WHERE id = ?1");
    st.Bind(1, id);
    if (!st.Row()) return std::nullopt;
    return BoardPlayer{st.Text(0), st.Text(1), st.Text(2), st.Int(3)};
}

// For an id that exists only the name changes: the stored public key stays, whatever key is
// passed, and so do total and reached_by. A new player starts with total 0 and is therefore not
// ranked yet.
bool SqliteBoardStore::SavePlayer(const std::string& id, const std::string& publicKey, const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Statement st(db_.get(),
                 "INSERT INTO players (id, public_key, name) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    st.Bind(1, id).Bind(2, publicKey).Bind(3, name);
    return st.Done();
}

// Stores the claim as Queued if it is verifiable, else as WaitingForVersion, where TakeJob won't
// see it until RequeueVersions moves it. Returns the new row's id.
std::optional<int64_t> SqliteBoardStore::AddSubmission(const Claim& c, bool verifiable) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    Statement st(db_.get(),
                 "INSERT INTO submissions (player, world, level, percent, stars, score, version, tape, state, day) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    st.Bind(1, c.playerId).Bind(2, c.world).Bind(3, c.level).Bind(4, c.percent).Bind(5, c.stars).Bind(6, c.score);
    st.Bind(7, c.version).Bind(8, c.tape);
    st.Bind(9, static_cast<int64_t>(verifiable ? SubmissionState::Queued : SubmissionState::WaitingForVersion));
    st.Bind(10, c.day);
    if (!st.Done()) {
        lastError_ = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    // The row id belongs to the connection's latest insert; the mutex, still held, keeps another
    // thread's insert from coming between.
    return sqlite3_last_insert_rowid(db_.get());
}

// Hands out the oldest queued submission whose version is in `versions`, and parks those of other
// versions that it meets on the way. With versions {"B"} and a queue of 5 (version A) and 6
// (version B), the first pass sets 5 to WaitingForVersion and the second returns 6. Each pass
// takes one row out of Queued, so the loop ends. The mutex covers both the select and the update,
// so two threads can't get the same job.
std::optional<SubmissionRecord> SqliteBoardStore::TakeJob(const std::set<std::string>& versions) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    for (;;) {
        Statement next(db_.get(), (std::string("SELECT ") + kSubmissionColumns +
                                   " FROM submissions WHERE state = ?1 ORDER BY id LIMIT 1")
                                      .c_str());
        next.Bind(1, static_cast<int64_t>(SubmissionState::Queued));
        if (!next.Row()) return std::nullopt;
        SubmissionRecord job = ReadSubmission(next);
        Statement mark(db_.get(), "UPDATE submissions SET state = ?1 WHERE id = ?2");
        const bool known = versions.count(job.claim.version) != 0;
        mark.Bind(1, static_cast<int64_t>(known ? SubmissionState::Verifying : SubmissionState::WaitingForVersion));
        mark.Bind(2, job.id);
        // Giving up here matters: a row that could not be marked would still be queued, and the
        // next pass would pick it again.
        if (!mark.Done()) return std::nullopt;
        if (known) {
            // The record was read before the update, so its state is brought into line by hand.
            job.state = SubmissionState::Verifying;
            return job;
        }
    }
}

// Moves parked submissions back into the queue; they keep their ids, so TakeJob serves them before
// younger ones.
void SqliteBoardStore::RequeueVersions(const std::set<std::string>& versions) {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    for (const std::string& version : versions) {
        Statement st(db_.get(), "UPDATE submissions SET state = ?1 WHERE state = ?2 AND version = ?3");
        st.Bind(1, static_cast<int64_t>(SubmissionState::Queued));
        st.Bind(2, static_cast<int64_t>(SubmissionState::WaitingForVersion)).Bind(3, version);
        st.Done();
    }
}

// Verifying is stored in the file and so outlives the process that took the job. Call this before
// any verifier takes work: a job still running would be queued again and handed out a second time.
void SqliteBoardStore::RequeueUnfinished() {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    Statement st(db_.get(), "UPDATE submissions SET state = ?1 WHERE state = ?2");
    st.Bind(1, static_cast<int64_t>(SubmissionState::Queued)).Bind(2, static_cast<int64_t>(SubmissionState::Verifying));
    st.Done();
}

// Records a verdict and all that follows from it in one transaction, so a reader never finds an
// accepted run whose total or counts lag behind. If the transaction can't begin, nothing changes
// and the submission keeps its state.
void SqliteBoardStore::Finish(int64_t id, bool accepted, const std::string& reason, const std::string& detail) {
    std::lock_guard lock(mutex_);
    if (!db_ || !Exec("BEGIN IMMEDIATE")) return;
    Statement mark(db_.get(), "UPDATE submissions SET state = ?1, reason = ?2, detail = ?3 WHERE id = ?4");
    mark.Bind(1, static_cast<int64_t>(accepted ? SubmissionState::Accepted : SubmissionState::Refused));
    mark.Bind(2, reason).Bind(3, detail).Bind(4, id);
    bool ok = mark.Done();
    // Only the id is passed in, so the day is read back from the row; an empty day means a run
    // that counts toward the player's total.
    Statement dayOf(db_.get(), "SELECT day FROM submissions WHERE id = ?1");
    dayOf.Bind(1, id);
    const bool daily = ok && dayOf.Row() && !dayOf.Text(0).empty();
    if (ok && accepted && daily) {
        // A run of a day's level counts on that day's board only.
        Statement best(db_.get(), day_board_sql::kRecordBest);
        best.Bind(1, id);
        ok = best.Done();
    } else if (ok && accepted) {
        // Keeps one row per player and level and replaces it only for a strictly higher score.
        // With a best of 40000, a run of 40000 changes nothing, while 55000 takes over the score
        // and the submission id.
        Statement best(db_.get(),
                       "INSERT INTO level_bests (player, world, level, score, submission) "
                       "SELECT player, world, level, score, id FROM submissions WHERE id = ?1 "
                       "ON CONFLICT(player, world, level) DO UPDATE SET score = excluded.score, "
                       "submission = excluded.submission WHERE excluded.score > level_bests.score");
        best.Bind(1, id);
        ok = best.Done();
        // When the WHERE of the upsert rejects the row, SQLite reports 0 changes. The steps below
        // are then skipped, so a repeated score leaves reached_by, and with it the player's place
        // among equal totals, untouched.
        const bool improved = ok && sqlite3_changes(db_.get()) > 0;
        if (improved) {
            // The old total must be read before the update overwrites it, since its count has to
            // go down by one.
            Statement before(db_.get(),
                             "SELECT total FROM players WHERE id = (SELECT player FROM submissions WHERE id = ?1)");
            before.Bind(1, id);
            const int64_t oldTotal = before.Row() ? before.Int(0) : 0;
            // The total is summed anew from the level bests instead of adding the difference.
            // reached_by becomes this submission's id, so of two players with the same total the
            // one with the lower id ranks first.
            Statement total(db_.get(),
                            "UPDATE players SET total = (SELECT COALESCE(SUM(score), 0) FROM level_bests "
                            "WHERE level_bests.player = players.id), reached_by = ?1 "
                            "WHERE id = (SELECT player FROM submissions WHERE id = ?1)");
            total.Bind(1, id);
            ok = total.Done();
            Statement after(db_.get(),
                            "SELECT total FROM players WHERE id = (SELECT player FROM submissions WHERE id = ?1)");
            after.Bind(1, id);
            const int64_t newTotal = ok && after.Row() ? after.Int(0) : oldTotal;
            // Moves the player from one count to the other: if a best rises from 40000 to 55000
            // and the total from 90000 to 105000, the count for 90000 loses one and that for
            // 105000 gains one. A first total starts from 0, which CountTotal skips.
            ok = ok && CountTotal(oldTotal, -1) && CountTotal(newTotal, +1);
        }
    }
    // A rollback also undoes the verdict written at the start, so the submission is as it was
    // before the call.
    Exec(ok ? "COMMIT" : "ROLLBACK");
}

std::optional<SubmissionRecord> SqliteBoardStore::Submission(int64_t id) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    Statement st(db_.get(), (std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = ?1").c_str());
    st.Bind(1, id);
    if (!st.Row()) return std::nullopt;
    return ReadSubmission(st);
}

// Lists, oldest first, the player's submissions that are neither accepted nor refused, those
// waiting for a version included.
std::vector<SubmissionRecord> SqliteBoardStore::Undecided(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    std::vector<SubmissionRecord> found;
    if (!db_) return found;
    Statement st(db_.get(), (std::string("SELECT ") + kSubmissionColumns +
                             " FROM submissions WHERE player = ?1 AND state IN (?2, ?3, ?4) ORDER BY id")
                                .c_str());
    st.Bind(1, playerId).Bind(2, static_cast<int64_t>(SubmissionState::Queued));
    st.Bind(3, static_cast<int64_t>(SubmissionState::Verifying));
    st.Bind(4, static_cast<int64_t>(SubmissionState::WaitingForVersion));
    while (st.Row()) found.push_back(ReadSubmission(st));
    return found;
}

// Adds `change` to the row for `total`, creating it if needed. Totals of 0 are not counted, as
// such players have no rank. A count that falls to 0 keeps its row, which adds nothing to RankOf's
// sum. Call it in the same transaction as the change of the player's total.
bool SqliteBoardStore::CountTotal(int64_t total, int64_t change) {
    if (total <= 0) return true;
    Statement st(db_.get(),
                 "INSERT INTO total_counts (total, players) VALUES (?1, ?2) "
                 "ON CONFLICT(total) DO UPDATE SET players = players + excluded.players");
    st.Bind(1, total).Bind(2, change);
    return st.Done();
}

// Say two players hold 5000 and three hold 3000, with reached_by 4, 7 and 9. For (3000, 7) the sum
// over higher totals is 2, one player reached 3000 earlier, and the rank is 2 + 1 + 1 = 4. If
// either query gives no row the result is 0, which is no valid rank.
int64_t SqliteBoardStore::RankOf(int64_t total, int64_t reachedBy) {
    Statement higher(db_.get(), "SELECT COALESCE(SUM(players), 0) FROM total_counts WHERE total > ?1");
    higher.Bind(1, total);
    // The condition total > 0 repeats that of the partial index players_by_rank; SQLite uses a
    // partial index only when the query implies its condition.
    Statement earlier(db_.get(), "SELECT COUNT(*) FROM players WHERE total > 0 AND total = ?1 AND reached_by < ?2");
    earlier.Bind(1, total).Bind(2, reachedBy);
    if (!higher.Row() || !earlier.Row()) return 0;
    return higher.Int(0) + earlier.Int(0) + 1;
}

// Ranks are simply positions in the sorted rows, counted from 1, so equal totals still get
// different ranks, in the order of reached_by.
std::vector<RankedPlayer> SqliteBoardStore::Top(int count) {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> top;
    if (!db_) return top;
    Statement st(db_.get(),
                 "SELECT id, name, total FROM players WHERE total > 0 ORDER BY total DESC, reached_by LIMIT ?1");
    st.Bind(1, int64_t{count});
    while (st.Row()) top.push_back({static_cast<int64_t>(top.size()) + 1, st.Text(0), st.Text(1), st.Int(2)});
    return top;
}

// Returns up to `span` players above, the player, and up to `span` below, in rank order. `rank`
// stays 0 and the list empty if the player is unknown or has no total.
std::vector<RankedPlayer> SqliteBoardStore::Around(const std::string& playerId, int span, int64_t& rank) {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> around;
    rank = 0;
    if (!db_) return around;
    Statement me(db_.get(), "SELECT total, reached_by FROM players WHERE id = ?1 AND total > 0");
    me.Bind(1, playerId);
    if (!me.Row()) return around;
    const int64_t total = me.Int(0), reachedBy = me.Int(1);
    rank = RankOf(total, reachedBy);
    // Those above, nearest first, then the player and those below.
    Statement above(db_.get(),
                    "SELECT id, name, total FROM players WHERE total > 0 AND "
                    "(total > ?1 OR (total = ?1 AND reached_by < ?2)) ORDER BY total, reached_by DESC LIMIT ?3");
    above.Bind(1, total).Bind(2, reachedBy).Bind(3, int64_t{span});
    std::vector<RankedPlayer> higher;
    while (above.Row())
        higher.push_back({rank - 1 - static_cast<int64_t>(higher.size()), above.Text(0), above.Text(1), above.Int(2)});
    around.assign(higher.rbegin(), higher.rend());
    // The >= lets the player's own row in as the first one, hence the limit of span + 1.
    // Continuing the example, three rows get ranks 4, 5 and 6.
    Statement below(db_.get(),
                    "SELECT id, name, total FROM players WHERE total > 0 AND "
                    "(total < ?1 OR (total = ?1 AND reached_by >= ?2)) ORDER BY total DESC, reached_by LIMIT ?3");
    below.Bind(1, total).Bind(2, reachedBy).Bind(3, int64_t{span} + 1);
    int64_t next = rank;
    while (below.Row()) around.push_back({next++, below.Text(0), below.Text(1), below.Int(2)});
    return around;
}

// The returned function captures this store and takes no lock, so it must run while the caller
// still holds the mutex. Values are bound in order, element 0 to ?1, and every column comes back
// as text.
day_board_sql::Query SqliteBoardStore::DayQuery() {
    return [this](const char* sql, const std::vector<day_board_sql::Value>& values) {
        std::vector<day_board_sql::Row> rows;
        Statement st(db_.get(), sql);
        // A statement that can't be prepared yields no rows, the same as an empty result; only
        // lastError_ tells them apart.
        if (!st) {
            lastError_ = sqlite3_errmsg(db_.get());
            return rows;
        }
        for (size_t i = 0; i < values.size(); ++i)
            std::visit([&](const auto& value) { st.Bind(static_cast<int>(i) + 1, value); }, values[i]);
        const int columns = sqlite3_column_count(st.get());
        while (st.Row()) {
            day_board_sql::Row& row = rows.emplace_back();
            for (int c = 0; c < columns; ++c) row.push_back(st.Text(c));
        }
        return rows;
    };
}

std::vector<RankedPlayer> SqliteBoardStore::DayTop(const std::string& day, int count) {
    std::lock_guard lock(mutex_);
    if (!db_) return {};
    return day_board_sql::Top(DayQuery(), day, count);
}

std::vector<RankedPlayer> SqliteBoardStore::DayAround(const std::string& day, const std::string& playerId, int span,
                                                      int64_t& rank) {
    std::lock_guard lock(mutex_);
    // Set before the check of db_, so the caller's variable is defined on the early return too.
    rank = 0;
    if (!db_) return {};
    return day_board_sql::Around(DayQuery(), day, playerId, span, rank);
}

int64_t SqliteBoardStore::DayPlayers(const std::string& day) {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    return day_board_sql::Players(DayQuery(), day);
}

int64_t SqliteBoardStore::RankedPlayers() {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    Statement st(db_.get(), "SELECT COUNT(*) FROM players WHERE total > 0");
    return st.Row() ? st.Int(0) : 0;
}

// Fills in players with the counts kept in step, as Finish does for real ones. Totals run from
// 1000 to 1000 * 60 * 110 = 6600000, and reached_by is i + 1, so equal totals rank in order of
// creation.
void SqliteBoardStore::AddRankedPlayersForBenchmark(int64_t count, uint64_t seed) {
    std::lock_guard lock(mutex_);
    if (!db_ || !Exec("BEGIN")) return;
    std::mt19937_64 random(seed);
    // Level scores are whole thousands: sixty levels of at most 110000.
    std::uniform_int_distribution<int64_t> thousands(1, 60 * 110);
    Statement st(db_.get(),
                 "INSERT OR IGNORE INTO players (id, public_key, name, total, reached_by) VALUES (?1, '', ?2, ?3, ?4)");
    for (int64_t i = 0; i < count; ++i) {
        const int64_t total = 1000 * thousands(random);
        // The one prepared statement serves all rows, and SQLite refuses new bindings until it has
        // been reset.
        sqlite3_reset(st.get());
        st.Bind(1, "bench-" + std::to_string(i)).Bind(2, "player " + std::to_string(i)).Bind(3, total).Bind(4, i + 1);
        // An id that already exists, as on a second run, is ignored by the insert and reports 0
        // changes; counting it again would make total_counts exceed the players.
        if (st.Done() && sqlite3_changes(db_.get()) > 0) CountTotal(total, +1);
    }
    Exec("COMMIT");
}

}  // namespace zbserver
