// A folder of the asset tree mounted from elsewhere (content made at run
// time): its files are found there, every other path under the asset root.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/state/StateTestFolders.h"

namespace engine {
namespace {

TEST(ResourcesMount, AMountedFolderIsReadFromItsDirectory) {
    zb::testing::TempFolder root("assets"), made("made");
    zb::testing::WriteFile(root / "Daily/a.txt", std::string("shipped"));
    zb::testing::WriteFile(root / "art/a.txt", std::string("art"));
    zb::testing::WriteFile(made / "a.txt", std::string("made"));
    Resources resources(root.path());
    EXPECT_EQ(resources.ReadText("Daily/a.txt"), "shipped");
    resources.Mount("Daily", made.path());
    EXPECT_EQ(resources.ReadText("Daily/a.txt"), "made");
    EXPECT_EQ(resources.PathOf("Daily"), made.path());
    EXPECT_EQ(resources.ReadText("art/a.txt"), "art");
    EXPECT_EQ(resources.PathOf("Dailyx/a.txt"), root.path() / "Dailyx/a.txt");
    EXPECT_FALSE(resources.Exists("Daily/b.txt"));
}

}  // namespace
}  // namespace engine
