#pragma once
// What the online leaderboard keeps: the players (id, public key, display
// name, total and when it was reached), every submission with its tape and
// what became of it, and each player's verified best of each level. A
// player's total is the sum of those bests. Ranks order totals from the
// highest; equal totals are ordered by who reached theirs first (the number
// of the submission that made the total, smaller first).
//
// The daily level has a board of each day besides: a claim naming a day is
// a run of that day's level, and counts on that day's board only, with the
// player's best score of the day (equal scores ordered the same way).
//
// SqliteBoardStore is the store of one server process; a store shared by
// several processes and verifier machines implements the same operations.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zbserver {

struct BoardPlayer {
    std::string id;
    std::string publicKey;
    std::string name;
    int64_t total = 0;
};

struct Claim {
    std::string playerId;
    int32_t world = 0;
    int32_t level = 0;
    int32_t percent = 0;
    int32_t stars = 0;
    int32_t score = 0;
    std::string version;  // of the game that recorded the tape
    std::string tape;
    std::string day;  // "YYYY-MM-DD" for a run of that day's daily level, else empty
};

enum class SubmissionState { Queued, Verifying, Accepted, Refused, WaitingForVersion };
const char* StateName(SubmissionState state);

struct SubmissionRecord {
    int64_t id = 0;
    Claim claim;
    SubmissionState state = SubmissionState::Queued;
    std::string reason;
    std::string detail;
};

struct RankedPlayer {
    int64_t rank = 0;
    std::string id;
    std::string name;
    int64_t total = 0;
};

class BoardStore {
public:
    virtual ~BoardStore() = default;

    virtual bool open() const = 0;
    virtual std::optional<BoardPlayer> Player(const std::string& id) = 0;
    // Makes the player known with `publicKey`, or refreshes the name of a
    // known one (whose key is never replaced).
    virtual bool SavePlayer(const std::string& id, const std::string& publicKey, const std::string& name) = 0;

    // Queues a claim for verification; its number, or none on failure.
    // `verifiable` false: no verifier has its version yet.
    virtual std::optional<int64_t> AddSubmission(const Claim& claim, bool verifiable) = 0;
    // Takes the oldest queued submission of one of `versions` for
    // verification (marked Verifying), or none.
    virtual std::optional<SubmissionRecord> TakeJob(const std::set<std::string>& versions) = 0;
    // Submissions waiting for one of `versions` are queued again.
    virtual void RequeueVersions(const std::set<std::string>& versions) = 0;
    // Submissions left Verifying by a stopped server are queued again.
    virtual void RequeueUnfinished() = 0;
    // The verdict: an accepted claim becomes the level's best when it beats
    // it, and the player's total follows.
    virtual void Finish(int64_t id, bool accepted, const std::string& reason, const std::string& detail) = 0;
    virtual std::optional<SubmissionRecord> Submission(int64_t id) = 0;
    // The player's submissions not yet decided.
    virtual std::vector<SubmissionRecord> Undecided(const std::string& playerId) = 0;

    virtual std::vector<RankedPlayer> Top(int count) = 0;
    // The player's rank (0 without a verified score) and the players from
    // `span` ranks above to `span` below.
    virtual std::vector<RankedPlayer> Around(const std::string& playerId, int span, int64_t& rank) = 0;
    virtual int64_t RankedPlayers() = 0;

    // The board of `day`: its best scores, a player's rank there (0 when
    // they have no verified score that day) with their neighbours, and how
    // many players it holds. RankedPlayer::total is the day's score.
    virtual std::vector<RankedPlayer> DayTop(const std::string& day, int count) = 0;
    virtual std::vector<RankedPlayer> DayAround(const std::string& day, const std::string& playerId, int span,
                                                int64_t& rank) = 0;
    virtual int64_t DayPlayers(const std::string& day) = 0;
};

}  // namespace zbserver
