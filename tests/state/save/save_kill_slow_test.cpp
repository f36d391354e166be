// A process that saves over and over is killed with SIGKILL at random
// moments: after every kill the save file decodes and holds at least the
// last save the process reported done. Seeded, and bounded in kills and time.
// Labelled "slow"; the suite runs it like any other test.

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

#include "state/save/SaveFile.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

DatosAGuardar Progress(int32_t saves) {
    DatosAGuardar data;
    for (int32_t level = 1; level <= 20; ++level)
        data.levels.Add({1, level, 3, saves});
    data.totalScore = saves;
    data.nextPromo = saves;
    return data;
}

// Saves Progress(first), Progress(first + 1), ... for ever, writing each
// number to `done` once its save has returned.
[[noreturn]] void SaveForEver(const std::filesystem::path& file, int32_t first, int done) {
    for (int32_t saves = first;; ++saves) {
        if (!StoreSaveFile(file, Progress(saves)).ok())
            _exit(3);
        if (::write(done, &saves, sizeof saves) != static_cast<ssize_t>(sizeof saves))
            _exit(4);
    }
}

TEST(SaveKillTest, KillingASavingProcessAtRandomMomentsNeverDamagesNorLosesASave) {
    constexpr int kKills = 40;
    constexpr auto kTimeBudget = std::chrono::seconds(20);  // fewer kills on a slow machine, same verdict
    const testing::TempFolder data("save-kill");
    const std::filesystem::path file = data / "datos.dat";
    ASSERT_TRUE(StoreSaveFile(file, Progress(0)).ok());

    std::mt19937 random(15);
    std::uniform_int_distribution<int> savesBeforeKill(1, 8);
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
            SaveForEver(file, reported + 1, pipe[1]);
        }
        ::close(pipe[1]);
        // Let it report a few saves, then kill it somewhere inside a later one.
        for (int wanted = savesBeforeKill(random), got = 0; got < wanted; ++got) {
            int32_t saves = 0;
            ASSERT_EQ(::read(pipe[0], &saves, sizeof saves), static_cast<ssize_t>(sizeof saves)) << "the child stopped";
            reported = saves;
        }
        std::atomic<int> spinning = spinBeforeKill(random);
        while (spinning.fetch_sub(1, std::memory_order_relaxed) > 0) {}
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed to save (status " << status << ")";
        for (int32_t saves = 0; ::read(pipe[0], &saves, sizeof saves) == static_cast<ssize_t>(sizeof saves);) {
            reported = saves;  // reports written before the kill
        }
        ::close(pipe[0]);
        ++kills;

        const SaveResult<DatosAGuardar> loaded = LoadSaveFile(file);
        ASSERT_TRUE(loaded.ok()) << "after kill " << kills << ": " << loaded.error();
        EXPECT_GE(loaded.value().totalScore, reported) << "after kill " << kills << ": a reported save was lost";
        EXPECT_LE(loaded.value().totalScore, reported + 1) << "after kill " << kills;
        EXPECT_EQ(loaded.value(), Progress(loaded.value().totalScore)) << "after kill " << kills << ": a mixed file";
        reported = loaded.value().totalScore;
    }
    EXPECT_GE(kills, 1);
    std::printf("%d kills, the last save reported was number %d\n", kills, reported);
}

}  // namespace
}  // namespace zb
