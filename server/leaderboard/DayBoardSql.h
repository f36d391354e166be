#pragma once
// The day boards' statements, the same text for both stores: parameters are
// written $1, $2... and each first appears in that order, so SQLite (which
// numbers named parameters by their first appearance) binds them by the
// same indexes as PostgreSQL. A day's ranks order scores from the highest,
// equal scores by the submission that made them (smaller first), all within
// one range of the index on (day, score DESC, submission).

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "leaderboard/BoardStore.h"

namespace zbserver::day_board_sql {

inline constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS day_bests ("
    " day TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, submission BIGINT NOT NULL,"
    " PRIMARY KEY (day, player))";
inline constexpr const char* kIndex =
    "CREATE INDEX IF NOT EXISTS day_bests_by_rank ON day_bests (day, score DESC, submission)";

// $1 the accepted submission: its score becomes the player's best of its day when it beats it.
inline constexpr const char* kRecordBest =
    "INSERT INTO day_bests (day, player, score, submission) "
    "SELECT day, player, score, id FROM submissions WHERE id = $1 AND day <> '' "
    "ON CONFLICT (day, player) DO UPDATE SET score = excluded.score, submission = excluded.submission "
    "WHERE excluded.score > day_bests.score";

// $1 day, $2 count: id, name, score.
inline constexpr const char* kTop =
    "SELECT b.player, COALESCE(p.name, ''), b.score FROM day_bests b LEFT JOIN players p ON p.id = b.player "
    "WHERE b.day = $1 ORDER BY b.score DESC, b.submission LIMIT $2";

// $1 day, $2 player: score, submission.
inline constexpr const char* kBestOf = "SELECT score, submission FROM day_bests WHERE day = $1 AND player = $2";

// $1 day, $2 score, $3 submission: the players ranked before.
inline constexpr const char* kRankedBefore =
    "SELECT COUNT(*) FROM day_bests WHERE day = $1 AND (score > $2 OR (score = $2 AND submission < $3))";

// $1 day, $2 score, $3 submission, $4 count: the nearest ones ranked before, nearest first.
inline constexpr const char* kAbove =
    "SELECT b.player, COALESCE(p.name, ''), b.score FROM day_bests b LEFT JOIN players p ON p.id = b.player "
    "WHERE b.day = $1 AND (b.score > $2 OR (b.score = $2 AND b.submission < $3)) "
    "ORDER BY b.score, b.submission DESC LIMIT $4";

// $1 day, $2 score, $3 submission, $4 count: the player and the ones ranked after, in rank order.
inline constexpr const char* kFromHere =
    "SELECT b.player, COALESCE(p.name, ''), b.score FROM day_bests b LEFT JOIN players p ON p.id = b.player "
    "WHERE b.day = $1 AND (b.score < $2 OR (b.score = $2 AND b.submission >= $3)) "
    "ORDER BY b.score DESC, b.submission LIMIT $4";

// $1 day.
inline constexpr const char* kCount = "SELECT COUNT(*) FROM day_bests WHERE day = $1";

// A store runs a statement with its values bound and gives the rows' columns as text.
using Value = std::variant<int64_t, std::string>;
using Row = std::vector<std::string>;
using Query = std::function<std::vector<Row>(const char* sql, const std::vector<Value>& values)>;

// The store operations of BoardStore, written once on a store's `query`.
std::vector<RankedPlayer> Top(const Query& query, const std::string& day, int count);
std::vector<RankedPlayer> Around(const Query& query, const std::string& day, const std::string& playerId, int span,
                                 int64_t& rank);
int64_t Players(const Query& query, const std::string& day);

}  // namespace zbserver::day_board_sql
