// Writes one signed leaderboard submission (the benchmark's eight-shot tape,
// a fresh player and key) as the game sends it, for a load tool to post
// over and over: scripts/bench-maker-server.sh measures the server's intake
// with it.
//
//   zb_submission_body FILE [TAPE_FILE]
//
// TAPE_FILE, when given, gets the tape alone, as a verifier process reads
// it (zimblebombs --verify-tapes).

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/EightShotTape.h"
#include "services/ScoreSignature.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zb_submission_body FILE [TAPE_FILE]\n");
        return 2;
    }
    const zb::SigningKeys keys = *zb::MakeSigningKeys();
    const std::string player(32, 'b');  // the tape is sealed for this player
    const std::string tape = zbbench::EightShotTape().ToText();
    const zb::ScoreClaimFields claim{player, "Bench", zbbench::kWorld, zbbench::kLevel, 91, 1, 91000, zb::Sha256Hex(tape)};
    const nlohmann::json body = {{"player", player},
                                 {"name", "Bench"},
                                 {"publickey", keys.publicKeyHex},
                                 {"world", zbbench::kWorld},
                                 {"level", zbbench::kLevel},
                                 {"percent", 91},
                                 {"stars", 1},
                                 {"score", 91000},
                                 {"tape", tape},
                                 {"signature", zb::SignText(keys.privateKeyHex, zb::SignedScoreText(claim))}};
    std::ofstream(argv[1], std::ios::binary) << body.dump();
    if (argc == 3) std::ofstream(argv[2], std::ios::binary) << tape;
    return 0;
}
