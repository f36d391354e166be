#pragma once
// What every board store does with runs of the daily level, checked the
// same way on each store: a run counts on its day's board only (never in a
// player's total), a player's best of the day replaces a lower one, equal
// scores rank in the order they were reached, refused runs never count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leaderboard/BoardStore.h"

namespace zbserver::testing {

inline void DayRun(BoardStore& store, const std::string& player, const std::string& day, int32_t score,
                   bool accepted = true) {
    store.SavePlayer(player, "key-" + player, "name " + player);
    const Claim claim{player, 2, 0, 95, 2, score, "0.1.0", "tape", day};
    const std::optional<int64_t> id = store.AddSubmission(claim, true);
    ASSERT_TRUE(id);
    const std::optional<SubmissionRecord> job = store.TakeJob({"0.1.0"});
    ASSERT_TRUE(job);
    ASSERT_EQ(job->id, *id);
    EXPECT_EQ(job->claim.day, day);
    store.Finish(*id, accepted, accepted ? "" : "forged-score", "");
}

inline std::vector<std::string> Ranked(const std::vector<RankedPlayer>& players) {
    std::vector<std::string> ids;
    for (const RankedPlayer& p : players) ids.push_back(std::to_string(p.rank) + "." + p.id + "=" + std::to_string(p.total));
    return ids;
}

inline void CheckDayBoards(BoardStore& store) {
    const std::string day = "2027-01-04";
    DayRun(store, "ana", day, 80000);
    DayRun(store, "bea", day, 90000);
    DayRun(store, "cid", day, 80000);        // ana reached 80000 first
    DayRun(store, "dan", day, 100000, false);  // refused: never counts
    DayRun(store, "eve", "2027-01-03", 99000);  // another day's board
    EXPECT_EQ(Ranked(store.DayTop(day, 10)), (std::vector<std::string>{"1.bea=90000", "2.ana=80000", "3.cid=80000"}));
    DayRun(store, "cid", day, 70000);  // lower than cid's best of the day: nothing changes
    DayRun(store, "cid", day, 85000);  // a better one moves cid past ana
    EXPECT_EQ(Ranked(store.DayTop(day, 10)), (std::vector<std::string>{"1.bea=90000", "2.cid=85000", "3.ana=80000"}));
    EXPECT_EQ(Ranked(store.DayTop(day, 2)), (std::vector<std::string>{"1.bea=90000", "2.cid=85000"}));
    EXPECT_EQ(store.DayPlayers(day), 3);
    EXPECT_EQ(Ranked(store.DayTop("2027-01-03", 10)), (std::vector<std::string>{"1.eve=99000"}));

    int64_t rank = 0;
    EXPECT_EQ(Ranked(store.DayAround(day, "cid", 1, rank)),
              (std::vector<std::string>{"1.bea=90000", "2.cid=85000", "3.ana=80000"}));
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(Ranked(store.DayAround(day, "ana", 1, rank)), (std::vector<std::string>{"2.cid=85000", "3.ana=80000"}));
    EXPECT_EQ(rank, 3);
    EXPECT_TRUE(store.DayAround(day, "eve", 2, rank).empty());
    EXPECT_EQ(rank, 0) << "no run of that day: no rank on its board";
    EXPECT_TRUE(store.DayAround(day, "dan", 2, rank).empty());
    EXPECT_EQ(rank, 0) << "a refused run gives no rank";

    // The day boards leave the players' totals alone.
    EXPECT_EQ(store.Player("bea")->total, 0);
    EXPECT_TRUE(store.Top(10).empty());
    EXPECT_EQ(store.RankedPlayers(), 0);
}

}  // namespace zbserver::testing
