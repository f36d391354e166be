// The game's options are read once into a typed record; command lines the
// game cannot run as asked are refused with a reason instead of having
// options silently dropped.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/input/InputTapeFile.h"
#include "scenes/GameOptions.h"
#include "scenes/GameScenes.h"
#include "scenes/ReplayCommands.h"
#include "tests/state/StateTestFolders.h"

namespace {

// Puts a program name in front, as in argv, and hands over the game's own flags so the engine's
// parser knows them. The arguments are taken by value, so the insertion leaves the caller's list
// as it was.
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
    // The display flag matters by itself: an empty command line is accepted with a display and
    // refused without one. Zero is refused as a world for --autoplay-world and as a number of
    // days.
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
        // Values only the chosen way of running reads, refused as it reads them.
        {{"--autoplay-world", "two"}, false, "--autoplay-world wants a world number, not 'two'"},
        {{"--autoplay-world", "0"}, false, "world number"},
        {{"--difficulty-world", "1", "--trials", "-3"}, false, "--trials a count"},
        {{"--difficulty-world", "x"}, false, "--trials a count"},
        {{"--daily-level", "2027-13-40"}, false, "--daily-level wants a date"},
        {{"--daily-level", "today", "--days", "0"}, false, "--days, --trials and --copies counts"},
        {{"--daily-level", "2027-01-04", "--copies", "many"}, false, "--copies counts"},
        {{"--record", "a.tape", "--headless", "--frames", "10"}, false, "--record needs --level"},
        {{"--autoplay", "--level", "1-2", "--copies", "lots"}, false, "--copies wants a count, not 'lots'"},
        // A count no command reads is not looked at.
        {{"--autoplay-world", "1", "--trials", "x"}, false, nullptr},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line + (c.display ? "(display)" : "(no display)"));
        const engine::CommandLine cl = Parse(c.args);
        // The parser must have accepted the line, so that a refusal below comes from reading the
        // options and not from a misspelt flag.
        ASSERT_TRUE(cl.errors.empty());
        // A new record for each case, so no value carries over from the line before.
        zb::GameOptions options;
        const std::string refused = zb::ReadGameOptions(cl, c.display, options);
        if (!c.refusedMentioning) {
            EXPECT_EQ(refused, "");
        } else {
            // Looks for a fragment, which leaves the rest of the wording free to change. A line
            // accepted by mistake fails here too, as its empty reason contains no fragment.
            EXPECT_NE(refused.find(c.refusedMentioning), std::string::npos) << refused;
        }
    }
}

// One record is read into four times on purpose: values from an earlier command line must not
// survive into the next.
TEST(GameOptions, ValuesAreReadIntoTheirTypedFieldsWithEachCommandsDefaults) {
    zb::GameOptions o;
    ASSERT_EQ(
        zb::ReadGameOptions(Parse({"--level", "2-13", "--record", "t.tape", "--copies", "3", "--seed", "9"}), true, o),
        "");
    // Fatal, because the lines below dereference the optional level.
    ASSERT_TRUE(o.level);
    EXPECT_EQ(o.level->world, 2);
    EXPECT_EQ(o.level->level, 13);
    EXPECT_EQ(o.record, "t.tape");
    EXPECT_EQ(o.copies, 3);
    EXPECT_EQ(o.app.seed, 9u);  // the engine's options travel in the record
    EXPECT_FALSE(o.autoplay || o.demo || o.replay || o.levelSelection);

    ASSERT_EQ(zb::ReadGameOptions(Parse({"--difficulty-world", "3", "--csv", "d.csv"}), false, o), "");
    EXPECT_EQ(o.difficultyWorld, 3);
    // No --trials was given, so this is the default of --difficulty-world; --daily-level has its
    // own, 40, checked further down.
    EXPECT_EQ(o.trials, 100);
    EXPECT_EQ(o.csv, "d.csv");
    // Level 2-13 from the first reading has been cleared.
    EXPECT_FALSE(o.level);

    ASSERT_EQ(zb::ReadGameOptions(Parse({"--daily-level", "2027-01-04"}), false, o), "");
    ASSERT_TRUE(o.dailyLevel);
    EXPECT_EQ(o.dailyLevel->Text(), "2027-01-04");
    EXPECT_EQ(o.days, 1);
    EXPECT_EQ(o.trials, 40);
    // The default for the daily level, and not the 3 copies left from the first reading.
    EXPECT_EQ(o.copies, 8);

    ASSERT_EQ(
        zb::ReadGameOptions(
            Parse({"--level-selection", "0", "--web-server", "https://127.0.0.1:9", "--web-ca", "ca.pem"}), true, o),
        "");
    // World 0 is a valid value here, unlike for --autoplay-world, which refuses it.
    EXPECT_EQ(o.levelSelection, 0);
    EXPECT_EQ(o.webServer, "https://127.0.0.1:9");
    // The relative name given on the command line has been made absolute, so it keeps pointing to
    // the same file if the working directory changes later.
    EXPECT_TRUE(std::filesystem::path(o.webCa).is_absolute()) << o.webCa;
    EXPECT_EQ(std::filesystem::path(o.webCa).filename(), "ca.pem");
}

// Reads the options as if there were no display, so callers must pass a line that can run without
// one. A refusal is reported as a failure but does not stop the run, since a function returning
// int cannot use gtest's fatal checks.
int RunWith(std::vector<const char*> args) {
    zb::GameOptions options;
    const std::string refused = zb::ReadGameOptions(Parse(std::move(args)), false, options);
    EXPECT_EQ(refused, "");
    return zb::RunGame(options);
}

// A level that cannot be played, asked for on the command line or named by
// a tape, ends the run with a failed status and the reason on the terminal.
TEST(GameOptions, AnUnplayableLevelEndsTheRunWithAFailedStatusAndItsReason) {
    const zb::testing::TempFolder data("unplayable-level");
    // The tape needs no recorded input: it names level 9-9, which does not exist, and the replay
    // has to fail on that.
    engine::InputTapeFile tape;
    tape.frames = 10;
    zb::DescribeRun(tape, 9, 9, 7);
    std::string error;
    const std::string tapeFile = (data / "nine.tape").string();
    ASSERT_TRUE(tape.Save(tapeFile, error)) << error;
    // Kept in a named string, like the tape's path, because the argument list holds bare pointers
    // that must stay valid until RunWith returns.
    const std::string dataDir = (data / "data").string();

    // Each run is captured separately, so the message of the first cannot satisfy the check on the
    // second.
    testing::internal::CaptureStderr();
    // The frame count is there because a plain headless run is refused without --frames; the
    // replay below is accepted without it.
    const int direct = RunWith(
        {"--headless", "--frames", "30", "--level", "9-9", "--assets", ZB_ASSET_ROOT, "--data-dir", dataDir.c_str()});
    const std::string directSaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(direct, 1);
    EXPECT_NE(directSaid.find("zimblebombs: there is no level 9-9"), std::string::npos) << directSaid;

    testing::internal::CaptureStderr();
    const int replayed = RunWith({"--headless", "--replay", tapeFile.c_str(), "--assets", ZB_ASSET_ROOT});
    const std::string replaySaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(replayed, 1);
    // The replay gives the same reason as the direct run, but puts the tape's path in front so the
    // user can tell which file named the level.
    EXPECT_NE(replaySaid.find("cannot replay '" + tapeFile + "': there is no level 9-9"), std::string::npos)
        << replaySaid;
}

}  // namespace
