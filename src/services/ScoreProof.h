#pragma once
// What proves a level's result to the online leaderboard: the result as the
// level scene reached it and the input tape of the run that reached it. The
// level scene's recorder (scenes/LevelRunTape) provides it; the desktop
// game-services client asks for it when a level's high score improves.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/input/InputTapeFile.h"

namespace zb {

struct ScoreProof {
    int32_t world = 0;
    int32_t level = 0;
    int32_t percent = 0;
    int32_t stars = 0;
    int32_t score = 0;
    // The tape so far, its header complete but for the player.
    engine::InputTapeFile tape;
};

// Header lines a leaderboard tape carries besides those of every tape.
inline constexpr const char* kTapePlayerKey = "player";
inline constexpr const char* kTapeDigestKey = "digest";

// The digest of a tape's content without its own digest line: a tape whose
// digest does not match was changed after it was recorded.
std::string TapeDigest(const engine::InputTapeFile& tape);
// Names the player in the tape's header and adds its digest.
void SealTape(engine::InputTapeFile& tape, const std::string& playerId);

// The proof of the level being played, or none (no level, not recorded).
using ScoreProofSource = std::function<std::optional<ScoreProof>()>;

}  // namespace zb
