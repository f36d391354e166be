#pragma once
// Verifying a level's tape for the online leaderboard: the tape is replayed
// in a fresh headless runtime (no display, no audio device, nothing drawn,
// a scratch data folder), bounded in frames, and what it reached is the
// verdict. The maker's server runs a pool of processes of this build,
//
//   zimblebombs --verify-tapes
//
// each reading one tape file name a line on its standard input (a run of
// the daily level: the tape's name, a tab, and the file of the day's
// document the server made, on which it is replayed) and writing
// one JSON line a tape on its standard output; its first line names the
// verifier and the game's version:
//   {"verifier": 1, "version": "0.1.0"}
//   {"tape": "/tmp/x.tape", "refused": "", "world": 1, "level": 3, "percent": 96,
//    "stars": 2, "score": 101000, "ended": true, "levelhash": "...", "frames": 2400}
// "refused" names why a tape could not be replayed: "bad-tape",
// "edited-tape", "unknown-version", "unknown-level", "modified-level",
// "over-limits" (with "detail" saying more).

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/input/InputTapeFile.h"
#include "level/daily/DailyDocument.h"
#include "scenes/ReplayCommands.h"

namespace zb {

struct TapeLimits {
    // Fifteen minutes of play: far more than any level of eight shots takes.
    int64_t maxFrames = 15 * 60 * 60;
    size_t maxEvents = 100'000;
    size_t maxEventsPerFrame = 32;
    // After the tape's last frame the level may still be ending (a bomb in
    // flight, the success panel's count-up): frames allowed for that.
    int64_t settleFrames = 20 * 60;
};

struct TapeVerdict {
    std::string refused;  // empty: the tape was replayed
    std::string detail;
    ReplayResult result;
    std::string levelHash;
    int64_t frames = 0;
};

// `daily`: the tape is a run of that day's level (level kDailyLevelNumber
// of its world), placed in the replay's runtime as the game places it.
TapeVerdict VerifyTape(const engine::InputTapeFile& tape, const std::filesystem::path& assetRoot,
                       const TapeLimits& limits = {}, const DailyDocument* daily = nullptr);
std::string VerdictJson(const std::string& tapeFile, const TapeVerdict& verdict);

// The verifier process's loop; returns its exit code.
int RunTapeVerifier(const engine::CommandLine& cl);

}  // namespace zb
