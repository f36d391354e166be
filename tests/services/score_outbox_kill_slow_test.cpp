// A process that queues leaderboard submissions over and over is killed
// with SIGKILL at random moments: after every kill the outbox reads back
// whole and holds every submission the process reported queued. Seeded, and
// bounded in kills and time. Labelled "slow"; the suite runs it like any
// other test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "services/ScoreOutbox.h"
#include "tests/KillLoop.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

constexpr int32_t kLevels = 20;

// Submission number n: level n % kLevels + 1, a score that grows with n, and
// a tape of a few kilobytes, as a real one is.
ScoreSubmission Numbered(int32_t n) {
    ScoreSubmission s;
    s.world = 1;
    s.level = n % kLevels + 1;
    s.percent = 90 + n % 11;
    s.stars = 1;
    s.score = 1000 * n;
    s.tape = "input-tape 1\nmeta n " + std::to_string(n) + "\n" + std::string(4000, 'x') + "\nend\n";
    s.signature = std::to_string(n);
    return s;
}

[[noreturn]] void QueueForEver(const std::filesystem::path& folder, int32_t first, int done) {
    ScoreOutbox outbox(folder);
    for (int32_t n = first;; ++n) {
        if (!outbox.Add(Numbered(n))) _exit(3);
        if (::write(done, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

TEST(ScoreOutboxKillTest, KillingAQueueingProcessAtRandomMomentsNeverLosesAQueuedSubmission) {
    const testing::TempFolder data("outbox-kill");
    int32_t reported = 0;
    int kills = 0;
    testing::RunKillLoop(
        {.kills = 30, .timeBudget = std::chrono::seconds(20), .seed = 31, .fewestReports = 1, .mostReports = 6},
        [&](int32_t first, int done) { QueueForEver(data.path(), first, done); },
        [&](int32_t& reported, int kill) {
            // Every level's newest reported submission is there, whole (and the
            // one being queued at the kill may be there too).
            const ScoreOutbox outbox(data.path());
            const size_t held = outbox.submissions().size();
            EXPECT_GE(held, static_cast<size_t>(std::min(reported, kLevels))) << "after kill " << kill;
            EXPECT_LE(held, static_cast<size_t>(std::min(reported + 1, kLevels))) << "after kill " << kill;
            for (const ScoreSubmission& s : outbox.submissions()) {
                const int32_t n = s.score / 1000;
                EXPECT_EQ(s.tape, Numbered(n).tape) << "after kill " << kill << ": a damaged submission";
                EXPECT_GE(n, reported - kLevels + 1) << "after kill " << kill << ": a reported submission was lost";
                EXPECT_LE(n, reported + 1) << "after kill " << kill;
            }
            // What the next child starts from: the newest one that made it to the disk.
            for (const ScoreSubmission& s : outbox.submissions()) reported = std::max(reported, s.score / 1000);
        },
        reported, kills);
    EXPECT_GE(kills, 1);
    std::printf("%d kills, the last submission reported was number %d\n", kills, reported);
}

}  // namespace
}  // namespace zb
