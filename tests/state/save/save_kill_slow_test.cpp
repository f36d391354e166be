// A process that saves over and over is killed with SIGKILL at random
// moments: after every kill the save file decodes and holds at least the
// last save the process reported done. Seeded, and bounded in kills and time.
// Labelled "slow"; the suite runs it like any other test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "state/save/SaveFile.h"
#include "tests/KillLoop.h"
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
    const testing::TempFolder data("save-kill");
    const std::filesystem::path file = data / "datos.dat";
    ASSERT_TRUE(StoreSaveFile(file, Progress(0)).ok());
    int32_t reported = 0;
    int kills = 0;
    testing::RunKillLoop(
        {.kills = 40, .timeBudget = std::chrono::seconds(20), .seed = 15, .fewestReports = 1, .mostReports = 8},
        [&](int32_t first, int done) { SaveForEver(file, first, done); },
        [&](int32_t& reported, int kill) {
            const SaveResult<DatosAGuardar> loaded = LoadSaveFile(file);
            ASSERT_TRUE(loaded.ok()) << "after kill " << kill << ": " << loaded.error();
            EXPECT_GE(loaded.value().totalScore, reported) << "after kill " << kill << ": a reported save was lost";
            EXPECT_LE(loaded.value().totalScore, reported + 1) << "after kill " << kill;
            EXPECT_EQ(loaded.value(), Progress(loaded.value().totalScore)) << "after kill " << kill << ": a mixed file";
            reported = loaded.value().totalScore;
        },
        reported, kills);
    EXPECT_GE(kills, 1);
    std::printf("%d kills, the last save reported was number %d\n", kills, reported);
}

}  // namespace
}  // namespace zb
