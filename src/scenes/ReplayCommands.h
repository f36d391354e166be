#pragma once
// Recorded replays on the command line:
//   --record FILE --level W-L   plays the level (a person in a window, or
//                               whatever drives it) and writes a tape of the
//                               game's version, the level, the seed and every
//                               input event with its frame number;
//   --replay FILE               plays a tape back, in a window or headless,
//                               to the same percentage, stars and score.
// Both step every frame exactly 1/60 s (paced to real time in a window), so
// a tape replays the same on any machine.

#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/input/InputTapeFile.h"
#include "scenes/CommandRun.h"
#include "scenes/GameOptions.h"

namespace engine {
class Runtime;
}

namespace zb {

// What a level run came to, as the replay prints it.
struct ReplayResult {
    int32_t world = 0;
    int32_t level = 0;
    int32_t percent = 0;
    int32_t stars = 0;
    int32_t score = 0;
    bool levelEnded = false;
};
std::string Describe(const ReplayResult& result);

// The tape's header for a run of (world, level) with `seed`.
void DescribeRun(engine::InputTapeFile& tape, int32_t world, int32_t level, uint64_t seed);
// Reads the header back; refuses a tape of another version of the game.
struct TapeRun {
    int32_t world = 0;
    int32_t level = 0;
    uint64_t seed = 0;
};
std::optional<TapeRun> ReadRun(const engine::InputTapeFile& tape, std::string& error);

// The level scene's result so far (after the end panel, its final one).
ReplayResult CurrentResult(int32_t world, int32_t level);

// Keeps the tape of a run as it grows, so that it outlives the runtime.
class TapeRecorder {
public:
    // In a runtime's set-up: from its next frame on, input is recorded.
    void Start(engine::Runtime& runtime);
    // After every frame.
    void AfterFrame(engine::Runtime& runtime);
    // Writes the tape with its header; prints what was recorded.
    bool Save(const std::string& file, int32_t world, int32_t level, uint64_t seed, const ReplayResult& result);

private:
    engine::InputTapeFile tape_;
};

// The two commands made ready to run (their hooks outlive these calls), and run.
// The options as ReadGameOptions accepted them (a recording has its level).
CommandRun PlanRecordedLevel(const GameOptions& options, const std::string& file);
CommandRun PlanReplay(const GameOptions& options, const std::string& file);
int RunRecordedLevel(const GameOptions& options, const std::string& file);
int RunReplay(const GameOptions& options, const std::string& file);

}  // namespace zb
