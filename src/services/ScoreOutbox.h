#pragma once
// Submissions to the online leaderboard waiting to be answered, kept in
// "leaderboard_outbox.json" in the data folder and replaced durably after
// every change (see engine::ReplaceFileDurably), so that a submission once
// queued survives a crash, a kill or a power loss until the server answers:
//   {"submissions": [{"world": 1, "level": 3, "percent": 96, "stars": 2,
//     "score": 101000, "name": "Ana", "tape": "input-tape 1\n...", "signature": "...",
//     "attempts": 2}]}
// One submission per level: a better one for the same level replaces a
// queued one (the server keeps only a player's best of each level). A run
// of the daily level also names its day ("day": "2027-01-04"), one per day.
// A damaged file is logged and kept aside; the outbox then starts empty.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zb {

struct ScoreSubmission {
    int32_t world = 0;
    int32_t level = 0;
    int32_t percent = 0;
    int32_t stars = 0;
    int32_t score = 0;
    std::string name;       // the display name signed with it
    std::string tape;       // the tape's text, its header naming the player
    std::string signature;  // of SignedScoreText, by the player's secret
    int32_t attempts = 0;   // sendings that got no answer
    std::string day;        // the daily level's day, for a run of it; else empty
};

class ScoreOutbox {
public:
    static constexpr const char* kFileName = "leaderboard_outbox.json";
    static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit ScoreOutbox(std::filesystem::path dataFolder);

    // Queues `submission` (replacing a lower one of the same level; a lower
    // one than the queued is dropped) and writes the file. False when the
    // file could not be written (the submission stays queued in memory).
    bool Add(ScoreSubmission submission);
    // The answered submission of (world, level, day) with `score` leaves
    // the outbox (a better one queued while it was sent stays).
    bool Remove(int32_t world, int32_t level, int32_t score, const std::string& day = {});
    // One more sending of (world, level, day) went unanswered.
    bool CountAttempt(int32_t world, int32_t level, const std::string& day = {});

    const std::vector<ScoreSubmission>& submissions() const { return submissions_; }
    bool empty() const { return submissions_.empty(); }

private:
    void Load();
    bool Store() const;

    std::filesystem::path file_;
    std::vector<ScoreSubmission> submissions_;
};

}  // namespace zb
