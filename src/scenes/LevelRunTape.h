#pragma once
// The input tape of every level played, recorded from the moment the level
// scene is built: at that moment the shared random source starts over from
// a seed of the run, so a fresh runtime that opens the same level with the
// same seed and plays the tape back reaches the same result, whatever the
// player did before in the session. Such a tape's header names the game's
// version, the level, the seed, the hash of the level's files and where the
// seed was applied ("start level-scene"); a tape without that line (made by
// --record) replays as before, seeded at the start of its runtime.
//
// Normal play records (RecordEveryLevel); a verifier plays a tape back
// (PlayAtLevelStart). The recording is the proof the online leaderboard
// sends with a new high score (ProofOfCurrentRun).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputTapeFile.h"
#include "services/ScoreProof.h"

namespace engine {
class Runtime;
}

namespace zb {

class LevelRunTape : public engine::EngineSystem {
public:
    static constexpr const char* kStartKey = "start";
    static constexpr const char* kStartAtLevelScene = "level-scene";
    static constexpr const char* kLevelHashKey = "levelhash";

    explicit LevelRunTape(engine::Runtime& runtime) : runtime_(runtime) {}
    static LevelRunTape& Of(engine::Runtime& runtime);

    // From now on every level scene built is recorded.
    void RecordEveryLevel();
    // The next level scene built starts from `seed` and plays `tape`.
    void PlayAtLevelStart(engine::InputTapeFile tape, uint64_t seed);

    // Called first thing when the level scene of (world, level) is built.
    void OnLevelSceneBuilding(int32_t world, int32_t level);

    // The level being recorded with its result so far; none when no level
    // is recorded.
    std::optional<ScoreProof> ProofOfCurrentRun() const;

private:
    struct Run {
        int32_t world = 0;
        int32_t level = 0;
        uint64_t seed = 0;
        std::string levelHash;
    };

    engine::Runtime& runtime_;
    bool recordEveryLevel_ = false;
    std::optional<Run> recordedLevel_;
    std::optional<engine::InputTapeFile> toPlay_;
    uint64_t playSeed_ = 0;
};

// SHA-256 (hexadecimal) of what makes level (world, level) play as it does:
// its data file's record and the bytes of every picture it names. Empty when
// the runtime has no such level.
std::string LevelFilesHash(engine::Runtime& runtime, int32_t world, int32_t level);

}  // namespace zb
