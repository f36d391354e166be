// A program run beside the game: its exit code once it has ended, a missing
// program refused, and a running one ended when its owner goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/BackgroundProgram.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

int WaitForEnd(BackgroundProgram& program) {
    std::optional<int> code;
    while (!(code = program.Poll())) {
    }
    return *code;
}

TEST(BackgroundProgramRun, GivesTheExitCodeOnceEnded) {
    BackgroundProgram program;
    ASSERT_TRUE(program.Start({"/bin/sh", "-c", "exit 3"}));
    EXPECT_FALSE(program.Start({"/bin/sh", "-c", "exit 0"}));  // one at a time
    EXPECT_EQ(WaitForEnd(program), 3);
    EXPECT_FALSE(program.running());
    EXPECT_FALSE(program.Poll());
    EXPECT_TRUE(program.Start({"/bin/sh", "-c", "exit 0"}));
    EXPECT_EQ(WaitForEnd(program), 0);
}

TEST(BackgroundProgramRun, AMissingProgramEndsAsAFailure) {
    BackgroundProgram program;
    // posix_spawn may refuse at once or leave the child to fail its exec.
    if (program.Start({"/nonexistent/program"})) {
        EXPECT_NE(WaitForEnd(program), 0);
    }
}

TEST(BackgroundProgramRun, ARunningProgramEndsWithItsOwner) {
    testing::TempFolder folder("background-program");
    const std::string marker = (folder / "ended").string();
    {
        BackgroundProgram program;
        // It notes the request to end, which the owner's going away sends.
        ASSERT_TRUE(program.Start({"/bin/sh", "-c", "trap 'echo ended > \"$0\"; exit 0' TERM; sleep 600 & wait", marker}));
        EXPECT_FALSE(program.Poll());
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace zb
