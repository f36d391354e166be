// A process that queues leaderboard submissions over and over is killed
// with SIGKILL at random moments: after every kill the outbox reads back
// whole and holds every submission the process reported queued. Seeded, and
// bounded in kills and time. Labelled "slow"; the suite runs it like any
// other test.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "services/ScoreOutbox.h"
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
    constexpr int kKills = 30;
    constexpr auto kTimeBudget = std::chrono::seconds(20);  // fewer kills on a slow machine, same verdict
    const testing::TempFolder data("outbox-kill");
    std::mt19937 random(31);
    std::uniform_int_distribution<int> queuedBeforeKill(1, 6);
    std::uniform_int_distribution<int> spinBeforeKill(0, 200000);
    int32_t reported = 0;
    int kills = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            QueueForEver(data.path(), reported + 1, pipe[1]);
        }
        ::close(pipe[1]);
        for (int wanted = queuedBeforeKill(random), got = 0; got < wanted; ++got) {
            int32_t n = 0;
            ASSERT_EQ(::read(pipe[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child stopped";
            reported = n;
        }
        std::atomic<int> spinning = spinBeforeKill(random);
        while (spinning.fetch_sub(1, std::memory_order_relaxed) > 0) {}
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed to queue (status " << status << ")";
        for (int32_t n = 0; ::read(pipe[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        ::close(pipe[0]);
        ++kills;

        // Every level's newest reported submission is there, whole (and the
        // one being queued at the kill may be there too).
        const ScoreOutbox outbox(data.path());
        const size_t held = outbox.submissions().size();
        EXPECT_GE(held, static_cast<size_t>(std::min(reported, kLevels))) << "after kill " << kills;
        EXPECT_LE(held, static_cast<size_t>(std::min(reported + 1, kLevels))) << "after kill " << kills;
        for (const ScoreSubmission& s : outbox.submissions()) {
            const int32_t n = s.score / 1000;
            EXPECT_EQ(s.tape, Numbered(n).tape) << "after kill " << kills << ": a damaged submission";
            EXPECT_GE(n, reported - kLevels + 1) << "after kill " << kills << ": a reported submission was lost";
            EXPECT_LE(n, reported + 1) << "after kill " << kills;
        }
        // What the next child starts from: the newest one that made it to the disk.
        for (const ScoreSubmission& s : outbox.submissions()) reported = std::max(reported, s.score / 1000);
    }
    EXPECT_GE(kills, 1);
    std::printf("%d kills, the last submission reported was number %d\n", kills, reported);
}

}  // namespace
}  // namespace zb
