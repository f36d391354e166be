// Command lines the game cannot run as asked are refused with a reason
// instead of having options silently dropped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/input/InputTapeFile.h"
#include "scenes/GameScenes.h"
#include "scenes/ReplayCommands.h"
#include "tests/state/StateTestFolders.h"

namespace {

engine::CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zimblebombs");
    return engine::CommandLine::Parse(static_cast<int>(args.size()), args.data(), zb::GameFlags(),
                                      zb::GameFlagsWithValue());
}

TEST(GameOptions, WhatCannotBeHonouredIsRefusedWithItsReason) {
    struct Case {
        std::vector<const char*> args;
        bool display;
        const char* refusedMentioning;  // nullptr: accepted
    };
    const Case cases[] = {
        {{}, true, nullptr},
        {{"--headless", "--frames", "10", "--screenshot", "a.png"}, true, nullptr},
        {{"--level", "1-3"}, true, nullptr},
        {{"--level-selection", "1"}, true, nullptr},
        {{"--demo"}, false, nullptr},
        {{"--demo", "--level", "1-2"}, false, nullptr},
        {{"--autoplay-world", "1", "--headless"}, false, nullptr},
        {{"--difficulty-world", "1", "--headless"}, false, nullptr},
        {{}, false, "no display"},
        {{"--headless"}, true, "--frames"},
        {{"--demo", "--frames", "10"}, false, "--frames"},
        {{"--demo", "--screenshot", "a.png"}, false, "--screenshot"},
        {{"--demo", "--autoplay"}, false, "--autoplay"},
        {{"--level", "one"}, true, "WORLD-LEVEL"},
        {{"--level-selection", "x"}, true, "world number"},
        {{"--level-selection", "1", "--level", "1-1"}, true, "--level"},
        // The autoplay's measuring commands end on their own, headless or not.
        {{"--autoplay-world", "2", "--headless"}, true, nullptr},
        {{"--difficulty-world", "2", "--headless", "--trials", "10"}, false, nullptr},
        {{"--difficulty-world", "2", "--level", "2-1"}, true, "--level"},
        {{"--demo", "--difficulty-world", "1"}, false, "--difficulty-world"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line + (c.display ? "(display)" : "(no display)"));
        const engine::CommandLine cl = Parse(c.args);
        ASSERT_TRUE(cl.errors.empty());
        const std::string refused = zb::RefusedOptions(cl, c.display);
        if (!c.refusedMentioning) {
            EXPECT_EQ(refused, "");
        } else {
            EXPECT_NE(refused.find(c.refusedMentioning), std::string::npos) << refused;
        }
    }
}

// A level that cannot be played, asked for on the command line or named by
// a tape, ends the run with a failed status and the reason on the terminal.
TEST(GameOptions, AnUnplayableLevelEndsTheRunWithAFailedStatusAndItsReason) {
    const zb::testing::TempFolder data("unplayable-level");
    engine::InputTapeFile tape;
    tape.frames = 10;
    zb::DescribeRun(tape, 9, 9, 7);
    std::string error;
    const std::string tapeFile = (data / "nine.tape").string();
    ASSERT_TRUE(tape.Save(tapeFile, error)) << error;
    const std::string dataDir = (data / "data").string();

    testing::internal::CaptureStderr();
    const int direct = zb::RunGame(Parse({"--headless", "--frames", "30", "--level", "9-9", "--assets", ZB_ASSET_ROOT,
                                          "--data-dir", dataDir.c_str()}));
    const std::string directSaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(direct, 1);
    EXPECT_NE(directSaid.find("zimblebombs: there is no level 9-9"), std::string::npos) << directSaid;

    testing::internal::CaptureStderr();
    const int replayed =
        zb::RunGame(Parse({"--headless", "--replay", tapeFile.c_str(), "--assets", ZB_ASSET_ROOT}));
    const std::string replaySaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(replayed, 1);
    EXPECT_NE(replaySaid.find("cannot replay '" + tapeFile + "': there is no level 9-9"), std::string::npos)
        << replaySaid;
}

}  // namespace
