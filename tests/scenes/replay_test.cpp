// Recorded replays: a level played through the pointer and keys, recorded,
// written as text, read back and played again gives the same run.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bombs/GroundScript.h"
#include "engine/app/CommandLine.h"
#include "engine/input/InputTape.h"
#include "engine/input/InputTapeFile.h"
#include "level/autoplay/ScratchFolder.h"
#include "scenes/LevelSceneLayout.h"
#include "scenes/ReplayCommands.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

using engine::Vec2;
namespace layout = zb::level_layout;

// A level is played with pulls and key presses while the input tape records, and the tape then
// drives a second scene built from the same Cliff level; both outcomes must be equal. The other
// tests need no scene: one writes a run's details with DescribeRun and reads them back with
// ReadRun, the other feeds good and damaged text to the tape parser. In the round trip the tape is
// copied out while its scene is still alive, described, turned to text, parsed, and only then
// played.
TestLevel Cliff() {
    TestLevel level;
    level.ground.width = 240;
    level.ground.height = 160;
    // The surface climbs one pixel for every three across: column 0 is solid in rows 0 to 39,
    // column 239 in rows 0 to 118, so the top of the 160 rows stays clear.
    level.ground.opaque = [](int x, int y) { return y < 40 + x / 3; };
    level.bombs = {"Bomb", "Bomb", "Bomb"};
    return level;
}

// The defaulted comparison covers the percentage and the whole pixel list, so a single differing
// pixel makes two runs unequal.
struct Outcome {
    int32_t percent = 0;
    std::vector<engine::Color32> ground;
    bool operator==(const Outcome&) const = default;
};

// The pixels are copied because the recorded scene is gone by the time the outcomes are compared.
// Without a ground the list stays empty.
Outcome Observe(LevelScene& s) {
    Outcome o;
    o.percent = s.gc().GetTargetSliderValue();
    const zb::GroundScript* ground = s.rt().FindObjectOfType<zb::GroundScript>();
    if (ground && ground->cloneTexture) {
        const auto pixels = ground->cloneTexture->GetPixels();
        o.ground.assign(pixels.begin(), pixels.end());
    }
    return o;
}

TEST(RecordedReplay, APlayedLevelReplaysToTheSamePercentageAndGroundPixels) {
    engine::InputTapeFile tape;
    Outcome recorded;
    {
        LevelScene s(Cliff());
        // Recording starts before the wait for the hook, so the waiting frames are on the tape too
        // and playback can begin on a newly built scene.
        s.rt().System<engine::InputTape>().StartRecording();
        ASSERT_TRUE(s.WaitForHook());
        s.Pull(layout::kHook + Vec2{-1.4f, -0.9f}, 9);
        s.h().Seconds(0.7f);
        s.h().PressKey(SDLK_ESCAPE);  // pause and go on: keys are part of the run
        s.h().Seconds(0.3f);
        s.h().PressKey(SDLK_ESCAPE);
        ASSERT_TRUE(s.WaitForHook(8.f));
        s.Pull(layout::kHook + Vec2{-1.6f, -0.4f}, 14);
        s.h().Seconds(4.f);
        recorded = Observe(s);
        tape = s.rt().System<engine::InputTape>().tape();
    }
    // Had the shots missed, two untouched grounds would match and the comparison would prove
    // nothing.
    ASSERT_GT(recorded.percent, 0) << "the shots should have hit the ground";
    ASSERT_FALSE(tape.events.empty());
    zb::DescribeRun(tape, 1, 5, 12345);

    // Through the text format, as a file would carry it.
    std::string error;
    const std::optional<engine::InputTapeFile> read = engine::InputTapeFile::Parse(tape.ToText(), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->events.size(), tape.events.size());
    EXPECT_EQ(read->frames, tape.frames);

    LevelScene again(Cliff());
    engine::InputTape& player = again.rt().System<engine::InputTape>();
    player.StartPlayback(*read);
    while (!player.playbackFinished()) again.h().Frames(1);
    EXPECT_EQ(Observe(again), recorded);
}

TEST(RecordedReplay, TapeHeaderNamesTheRunAndRefusesAnotherVersion) {
    engine::InputTapeFile tape;
    zb::DescribeRun(tape, 2, 7, 987654321);
    std::string error;
    const std::optional<zb::TapeRun> run = zb::ReadRun(tape, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->world, 2);
    EXPECT_EQ(run->level, 7);
    EXPECT_EQ(run->seed, 987654321u);

    struct Case {
        const char* key;
        const char* value;
        const char* why;
    };
    // Each case spoils one entry in a fresh copy of the good tape, so the error can only come from
    // that entry. Level "7" lacks the world half of the pair.
    for (const Case c : {Case{"version", "0.0.1", "recorded by version 0.0.1"}, Case{"game", "other", "not a tape"},
                         Case{"level", "7", "names no level"}, Case{"seed", "12x", "not a whole number"}}) {
        engine::InputTapeFile changed = tape;
        changed.SetMeta(c.key, c.value);
        EXPECT_FALSE(zb::ReadRun(changed, error)) << c.key;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

std::string Repeated(const std::string& line, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += line;
    return out;
}

TEST(RecordedReplay, DamagedTapesAreRefusedWithTheLineAndTheReason) {
    const std::string good =
        "input-tape 1\nmeta game zimblebombs\nmeta note two words\nframes 10\n1 down 1.5 2\n3 key 27\n9 text "
        "68c3a9\nend\n";
    std::string error;
    const std::optional<engine::InputTapeFile> tape = engine::InputTapeFile::Parse(good, error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->Meta("note"), std::optional<std::string>("two words"));
    ASSERT_EQ(tape->events.size(), 3u);
    EXPECT_EQ(tape->events[2].event.Text(), "h\xc3\xa9");
    EXPECT_EQ(tape->ToText(), good);
    // Windows line ends and a carriage return inside a meta line: the tape
    // written back reads as the same tape.
    const std::optional<engine::InputTapeFile> crlf =
        engine::InputTapeFile::Parse("input-tape 1\r\nmeta note a\rb \r\nframes 10\r\n3 key 27\r\nend\r\n", error);
    ASSERT_TRUE(crlf) << error;
    EXPECT_EQ(crlf->Meta("note"), std::optional<std::string>("a\rb"));
    const std::optional<engine::InputTapeFile> written = engine::InputTapeFile::Parse(crlf->ToText(), error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->ToText(), crlf->ToText());
    const std::string fullFrame = "input-tape 1\nframes 216000\n" +
                                  Repeated("2 move 1 1\n", engine::InputTapeFile::kMaxEventsPerFrame) + "end\n";
    EXPECT_TRUE(engine::InputTapeFile::Parse(fullFrame, error)) << error;

    struct Case {
        std::string text;
        const char* why;
    };
    const std::vector<Case> cases{
        {"", "not an input tape"},
        {"input-tape 2\nframes 1\nend\n", "not supported"},
        {"input-tape 1\nframes 10\n1 down 1.5 2\n", "cut short"},
        {"input-tape 1\nframes 10\n5 move 1 1\n4 move 1 1\nend\n", "out of order"},
        {"input-tape 1\nframes 10\n11 move 1 1\nend\n", "outside the recorded frames"},
        {"input-tape 1\nframes 10\n1 move nan 1\nend\n", "bad pointer position"},
        {"input-tape 1\nframes 10\n1 jump 1 1\nend\n", "unknown event"},
        {"input-tape 1\nframes 10\n1 text 6\nend\n", "bad text"},
        {"input-tape 1\n1 move 1 1\nend\n", "before the frame count"},
        {"input-tape 1\nframes 10\nend\n1 move 1 1\n", "after the end"},
        {std::string(engine::InputTapeFile::kMaxBytes + 1, 'x'), "larger than"},
        // A short tape that would replay for ever, and a frame no hand could fill.
        {"input-tape 1\nframes 1000000000000000\nend\n", "more than the 216000 of an hour of play"},
        {"input-tape 1\nframes 10\n" + Repeated("2 move 1 1\n", engine::InputTapeFile::kMaxEventsPerFrame + 1) + "end\n",
         "more than 64 events in frame 2"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine::InputTapeFile::Parse(c.text, error)) << c.text.substr(0, 60);
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text.substr(0, 60) << " -> " << error;
    }
}

}  // namespace
}  // namespace zbtest

namespace zbtest {
namespace {

// A replay normally runs in a scratch folder; given a --data-dir it runs
// there and leaves what it wrote (a browser's or another machine's save file
// can then be compared with it), but only in an empty folder, so that it
// still starts as the recording did.
TEST(RecordedReplay, AGivenDataFolderMustBeEmptyAndKeepsWhatTheReplayWrote) {
    engine::InputTapeFile tape;
    tape.frames = 20;
    zb::DescribeRun(tape, 1, 1, 7);
    const zb::ScratchFolder folder;
    const std::filesystem::path tapeFile = folder.path() / "short.tape";
    std::string error;
    ASSERT_TRUE(tape.Save(tapeFile.string(), error)) << error;

    engine::CommandLine cl;
    cl.headless = true;
    cl.assetRoot = ZB_ASSET_ROOT;
    cl.dataDir = (folder.path() / "data").string();
    EXPECT_EQ(zb::RunReplay(zb::GameOptions{.app = cl}, tapeFile.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "zimblebombs.log"));

    // Now the folder holds the first replay's files: a second one is refused
    // and changes nothing.
    const auto before = std::filesystem::last_write_time(folder.path() / "data" / "zimblebombs.log");
    EXPECT_EQ(zb::RunReplay(zb::GameOptions{.app = cl}, tapeFile.string()), 2);
    EXPECT_EQ(std::filesystem::last_write_time(folder.path() / "data" / "zimblebombs.log"), before);
}

}  // namespace
}  // namespace zbtest
