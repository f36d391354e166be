/*
 * Checks LoadLevelGround against real files in a temporary folder. The fixture writes a usable
 * picture, one that is too faint and one that is not a PNG, and Load resolves a path against that
 * folder. A usable ground comes back as an image; otherwise the result is null and the error names
 * the path.
 */
#include "bombs/LevelGround.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"

namespace zb {
namespace {

class LevelGroundTest : public ::testing::Test {
protected:
    LevelGroundTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() / ("zb_level_ground_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Levels");
        engine::Image ground(8, 4);
        ground.SetPixel(3, 1, {90, 60, 30, 200});
        EXPECT_TRUE(ground.SavePng(root / "Levels/good.png"));
        // Alpha 49 is not zero, yet the picture must still be refused as transparent.
        EXPECT_TRUE(engine::Image(8, 4, {90, 60, 30, 49}).SavePng(root / "Levels/clear.png"));
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before a test loads the file.
        std::ofstream(root / "Levels/broken.png") << "not a png";
    }
    ~LevelGroundTest() override { std::filesystem::remove_all(root); }

    std::shared_ptr<const engine::Image> Load(const std::string& ground, std::string& error) {
        LevelContent content;
        content.ground = ground;
        return LoadLevelGround(content, engine::Resources(root), error);
    }

    std::filesystem::path root;
};

TEST_F(LevelGroundTest, LoadsAGroundWithOpaquePixels) {
    std::string error;
    const auto picture = Load("Levels/good.png", error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->Width(), 8);
    EXPECT_EQ(picture->GetPixel(3, 1).a, 200);
}

TEST_F(LevelGroundTest, RefusesMissingBrokenAndFullyTransparentGrounds) {
    for (const char* ground : {"Levels/missing.png", "Levels/broken.png", "Levels/clear.png"}) {
        std::string error;
        EXPECT_EQ(Load(ground, error), nullptr) << ground;
        EXPECT_NE(error.find(ground), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zb
