/*
 * Runs StoreSaveFile and LoadSaveFile on real files in a temporary folder that the fixture makes
 * afresh for each test and removes afterwards. A store must replace the target whole and leave
 * nothing beside it, also when it fails; a load must report a missing or damaged file by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SaveTestFiles.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveFile.h"

namespace zb {
namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zb-savefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left behind. The folder name holds the test name, so
        // the tests here do not share one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(SaveFileTest, StoreReplacesTheFileAndLoadReadsItBack) {
    const std::filesystem::path path = dir_ / "datos.dat";
    {
        // The inner scope closes the stream, so the old text is in the file before the store.
        std::ofstream old(path, std::ios::binary);
        old << "an older, longer file that the save must replace entirely";
    }
    DatosAGuardar data;
    data.levels.Add({1, 1, 3, 100000});
    data.totalScore = 100000;
    ASSERT_TRUE(StoreSaveFile(path, data).ok());

    EXPECT_FALSE(std::filesystem::exists(dir_ / "datos.dat.tmp"));
    // DecodeSave ignores bytes after the end record, so the size is checked to catch a leftover
    // tail.
    EXPECT_EQ(std::filesystem::file_size(path), EncodeSave(data).size());
    const SaveResult<DatosAGuardar> loaded = LoadSaveFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value(), data);
}

TEST_F(SaveFileTest, MissingOrDamagedFilesGiveAnError) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const SaveResult<DatosAGuardar> missing = LoadSaveFile(dir_ / "none.dat");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none.dat"), std::string::npos) << missing.error();

    const std::filesystem::path damaged = dir_ / "damaged.dat";
    std::vector<uint8_t> bytes = testing::ReadReferenceSave("progress.dat");
    bytes.resize(bytes.size() / 2);
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const SaveResult<DatosAGuardar> loaded = LoadSaveFile(damaged);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("damaged.dat: save file: at byte "), std::string::npos) << loaded.error();
}

TEST_F(SaveFileTest, StoreIntoAMissingFolderFailsWithoutLeavingFiles) {
    const SaveStatus stored = StoreSaveFile(dir_ / "missing" / "datos.dat", DatosAGuardar{});
    EXPECT_FALSE(stored.ok());
    // Neither the missing folder nor a temporary file may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace zb
