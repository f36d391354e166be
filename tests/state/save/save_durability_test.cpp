// A save survives a crash or a power loss at any of its steps: afterwards the
// file holds the previous save or the new one, whatever the disk had written
// of the changes not yet synced.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/testing/PowerLossFiles.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveFile.h"

namespace zb {
namespace {

using engine::testing::PowerLossFiles;

const std::filesystem::path kSave = "/data/zimble/datos.dat";

DatosAGuardar Progress(int32_t totalScore) {
    DatosAGuardar data;
    data.levels.Add({1, 1, 3, totalScore});
    data.totalScore = totalScore;
    return data;
}

// Whether the file the game reads after the loss holds `expected`.
bool Holds(PowerLossFiles& files, const DatosAGuardar& expected) {
    const SaveFileRead read = ReadSaveFile(files, kSave);
    return read.outcome == SaveFileRead::Outcome::Loaded && *read.data == expected;
}

TEST(SaveDurabilityTest, APowerLossAtAnyStepLeavesTheOldSaveOrTheNewOne) {
    const DatosAGuardar before = Progress(1000);
    const DatosAGuardar after = Progress(2000);

    PowerLossFiles counting;
    counting.Put(kSave, EncodeSave(before));
    ASSERT_TRUE(StoreSaveFile(kSave, after, counting).ok());
    const std::size_t steps = counting.operations();
    ASSERT_GE(steps, 3u) << "write, rename and sync at least";

    int outcomes = 0;
    for (std::size_t stop = 0; stop <= steps; ++stop) {
        // The save runs up to step `stop` (all of it at the end); then the
        // power goes, and each unsynced change may or may not have reached
        // the disk: every combination is tried.
        PowerLossFiles probe;
        probe.Put(kSave, EncodeSave(before));
        probe.StopAt(stop);
        StoreSaveFile(kSave, after, probe);
        const std::size_t unsynced = probe.UnsyncedChanges();
        ASSERT_LE(unsynced, 8u);
        for (unsigned mask = 0; mask < (1u << unsynced); ++mask) {
            SCOPED_TRACE("stopped at step " + std::to_string(stop) + ", kept changes " + std::to_string(mask));
            PowerLossFiles files;
            files.Put(kSave, EncodeSave(before));
            files.StopAt(stop);
            const bool saved = StoreSaveFile(kSave, after, files).ok();
            files.PowerLoss([mask](std::size_t change) { return ((mask >> change) & 1u) != 0; });
            if (saved) {
                EXPECT_TRUE(Holds(files, after)) << "a save that reported success must survive";
            } else {
                EXPECT_TRUE(Holds(files, before) || Holds(files, after));
            }
            ++outcomes;
        }
    }
    EXPECT_GT(outcomes, static_cast<int>(steps));
}

TEST(SaveDurabilityTest, ThePowerLossLayerLosesWhatAPlainWriteAndRenameLeaveUnsynced) {
    // The writes the game made before it synced: a rename that reached the
    // disk ahead of the renamed file's bytes leaves an empty save.
    PowerLossFiles files;
    files.Put(kSave, EncodeSave(Progress(1000)));
    const std::vector<uint8_t> bytes = EncodeSave(Progress(2000));
    std::filesystem::path temporary = kSave;
    temporary += ".tmp";
    ASSERT_FALSE(files.Write(temporary, bytes, engine::Durability::Cached));
    ASSERT_FALSE(files.Rename(temporary, kSave));
    ASSERT_EQ(files.UnsyncedChanges(), 2u);                           // the folder, the file's bytes
    files.PowerLoss([](std::size_t change) { return change == 0; });  // the folder reached the disk, the bytes not
    const SaveFileRead read = ReadSaveFile(files, kSave);
    EXPECT_EQ(read.outcome, SaveFileRead::Outcome::Damaged) << "an empty file";
    EXPECT_EQ(files.Content(kSave)->size(), 0u);
}

}  // namespace
}  // namespace zb
