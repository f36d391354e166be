// A command's hooks run after the function that made them has returned: the
// browser's frame loop outlives the call, and its stack is not kept. Here the
// planning call's stack is overwritten before the run, and under the
// sanitizers (this suite runs again with detect_stack_use_after_return) a
// returned frame is poisoned, so a hook that kept a reference to one of its
// locals fails.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/input/InputTapeFile.h"
#include "level/autoplay/ScratchFolder.h"
#include "scenes/ReplayCommands.h"

namespace zb {
namespace {

// Writes over the stack below the caller, as the calls of a frame loop would.
[[gnu::noinline]] void OverwriteStack() {
    volatile unsigned char junk[128 * 1024];
    for (size_t i = 0; i < sizeof junk; ++i) junk[i] = 0xA5;
}

// Each plan in a frame of its own, gone before the run starts.
[[gnu::noinline]] CommandRun PlanRecording(const engine::CommandLine& cl, const std::string& file) {
    const GameOptions own{.app = cl, .level = LevelArgument{1, 1}};
    return PlanRecordedLevel(own, file);
}

[[gnu::noinline]] CommandRun PlanReplayOf(const engine::CommandLine& cl, const std::string& file) {
    const GameOptions own{.app = cl};
    return PlanReplay(own, file);
}

engine::CommandLine Headless() {
    engine::CommandLine cl;
    cl.headless = true;
    cl.assetRoot = ZB_ASSET_ROOT;
    return cl;
}

TEST(CommandHooks, ARecordingAndItsReplayRunOnceTheFunctionsThatMadeThemHaveReturned) {
    const ScratchFolder folder;
    const std::string tapeFile = (folder.path() / "run.tape").string();

    engine::CommandLine record = Headless();
    record.seed = 7;
    record.frames = 45;
    const CommandRun recording = PlanRecording(record, tapeFile);
    OverwriteStack();
    ASSERT_FALSE(recording.refused);
    ASSERT_EQ(recording.Run(), 0);

    // The finished hook wrote the tape with the level and seed the plan was given.
    std::string error;
    const std::optional<engine::InputTapeFile> tape = engine::InputTapeFile::Load(tapeFile, error);
    ASSERT_TRUE(tape) << error;
    const std::optional<TapeRun> header = ReadRun(*tape, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->world, 1);
    EXPECT_EQ(header->level, 1);
    EXPECT_EQ(header->seed, 7u);
    EXPECT_EQ(tape->frames, 45);

    engine::CommandLine replay = Headless();
    replay.dataDir = (folder.path() / "replay-data").string();
    const CommandRun replaying = PlanReplayOf(replay, tapeFile);
    OverwriteStack();
    ASSERT_FALSE(replaying.refused);
    testing::internal::CaptureStdout();
    const int status = replaying.Run();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_NE(printed.find("replayed level 1-1: 0 %"), std::string::npos) << printed;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "replay-data" / "zimblebombs.log"));
}

}  // namespace
}  // namespace zb
