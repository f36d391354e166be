#pragma once
// The loop of the tests that kill a writing process at random moments: a
// forked child writes numbered items for ever and reports each number once
// its write has returned; the loop lets it report a few, spins a random
// while (so the kill lands anywhere inside a later write), kills it with
// SIGKILL, reads the reports sent before the kill and hands over to the
// test's check of what is on the disk. Seeded, and bounded in kills and time
// (a slow machine makes fewer kills, never another verdict).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace zb::testing {

struct KillLoopPlan {
    int kills = 30;
    std::chrono::seconds timeBudget{20};
    uint32_t seed = 1;
    // How many reports the child sends before each kill, at least and at most.
    int fewestReports = 1;
    int mostReports = 6;
};

// `work(first, done)` runs in the child from number `first` on, writing each
// finished number to the descriptor `done`; it never returns. After every
// kill `check(reported, kill)` looks at the disk and may raise `reported` to
// the newest number found there, where the next child starts from. `kills`
// is how many kills were done; a fatal failure stops the loop.
inline void RunKillLoop(const KillLoopPlan& plan, const std::function<void(int32_t first, int done)>& work,
                        const std::function<void(int32_t& reported, int kill)>& check, int32_t& reported,
                        int& kills) {
    std::mt19937 random(plan.seed);
    std::uniform_int_distribution<int> reportsBeforeKill(plan.fewestReports, plan.mostReports);
    std::uniform_int_distribution<int> spinBeforeKill(0, 200000);
    kills = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < plan.kills && std::chrono::steady_clock::now() - start < plan.timeBudget) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            work(reported + 1, pipe[1]);
            _exit(5);
        }
        ::close(pipe[1]);
        for (int wanted = reportsBeforeKill(random), got = 0; got < wanted; ++got) {
            int32_t n = 0;
            ASSERT_EQ(::read(pipe[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child stopped";
            reported = n;
        }
        std::atomic<int> spinning = spinBeforeKill(random);
        while (spinning.fetch_sub(1, std::memory_order_relaxed) > 0) {}
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed to write (status " << status << ")";
        for (int32_t n = 0; ::read(pipe[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        ::close(pipe[0]);
        ++kills;
        check(reported, kills);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace zb::testing
