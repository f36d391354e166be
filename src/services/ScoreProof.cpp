/*
 * Seals an input tape for the leaderboard with the player's id and a digest of its text.
 */
#include "services/ScoreProof.h"

#include <algorithm>

#include "services/ScoreSignature.h"

namespace zb {

std::string TapeDigest(const engine::InputTapeFile& tape) {
    engine::InputTapeFile without = tape;
    std::erase_if(without.meta, [](const auto& entry) { return entry.first == kTapeDigestKey; });
    return Sha256Hex(without.ToText());
}

void SealTape(engine::InputTapeFile& tape, const std::string& playerId) {
    tape.SetMeta(kTapePlayerKey, playerId);
    // Comes last so that the digest covers the player line.
    tape.SetMeta(kTapeDigestKey, TapeDigest(tape));
}

}  // namespace zb
