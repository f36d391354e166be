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
    while (!(code = program.Poll())) {}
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
    const std::string ready = (folder / "ready").string();
    const std::string ended = (folder / "ended").string();
    {
        BackgroundProgram program;
        // It notes the request to end, which its owner's going away sends,
        // once it is ready to hear it.
        ASSERT_TRUE(program.Start({"/bin/sh", "-c",
                                   "trap 'kill $!; echo ended > \"$1\"; exit 0' TERM; echo ready > \"$0\"; sleep 600 & wait",
                                   ready, ended}));
        while (!std::filesystem::exists(ready)) {
            ASSERT_FALSE(program.Poll()) << "it ended before it was ready";
        }
        EXPECT_FALSE(program.Poll());
    }
    EXPECT_TRUE(std::filesystem::exists(ended));
}

}  // namespace
}  // namespace zb
