/*
 * Reads a day's board through the store's `query`, which gives columns as text, and numbers the
 * rows. The statements return no ranks: Top counts from 1, while Around finds the player's own
 * rank first and numbers the neighbours from it.
 */
#include "leaderboard/DayBoardSql.h"

#include <cstdlib>

namespace zbserver::day_board_sql {

namespace {

int64_t Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

RankedPlayer Ranked(int64_t rank, const Row& row) { return {rank, row.at(0), row.at(1), Number(row.at(2))}; }

}  // namespace

std::vector<RankedPlayer> Top(const Query& query, const std::string& day, int count) {
    std::vector<RankedPlayer> top;
    for (const Row& row : query(kTop, {day, int64_t{count}}))
        if (row.size() == 3) top.push_back(Ranked(static_cast<int64_t>(top.size()) + 1, row));
    return top;
}

// The rank stays 0 and the list empty when the player has no score that day.
std::vector<RankedPlayer> Around(const Query& query, const std::string& day, const std::string& playerId, int span,
                                 int64_t& rank) {
    std::vector<RankedPlayer> around;
    rank = 0;
    const std::vector<Row> best = query(kBestOf, {day, playerId});
    if (best.size() != 1 || best[0].size() != 2) return around;
    const int64_t score = Number(best[0][0]), submission = Number(best[0][1]);
    const std::vector<Row> before = query(kRankedBefore, {day, score, submission});
    if (before.size() != 1 || before[0].empty()) return around;
    rank = Number(before[0][0]) + 1;
    const std::vector<Row> above = query(kAbove, {day, score, submission, int64_t{span}});
    // Rows above arrive nearest first, so they are walked backwards to give rank order. With rank
    // 5 and span 2, i=1 gets 5-1-1 = 3, then i=0 gets 4.
    for (size_t i = above.size(); i-- > 0;)
        if (above[i].size() == 3) around.push_back(Ranked(rank - 1 - static_cast<int64_t>(i), above[i]));
    int64_t next = rank;
    // One more than the span, as the player's own row comes first.
    for (const Row& row : query(kFromHere, {day, score, submission, int64_t{span} + 1}))
        if (row.size() == 3) around.push_back(Ranked(next++, row));
    return around;
}

int64_t Players(const Query& query, const std::string& day) {
    const std::vector<Row> counted = query(kCount, {day});
    return counted.size() == 1 && !counted[0].empty() ? Number(counted[0][0]) : 0;
}

}  // namespace zbserver::day_board_sql
