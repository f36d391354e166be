#pragma once
// The cryptography of the online leaderboard, on OpenSSL: SHA-256 digests
// (of a tape, of a level's files) and the player's Ed25519 signature. The
// player keeps the private key; the maker's server knows only the public
// key, so nothing stored on the server can sign for a player.
//
// What is signed is the canonical text of a submission (SignedScoreText),
// the same bytes on both sides.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

// Lower-case hexadecimal SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);

struct SigningKeys {
    std::string privateKeyHex;  // 32 bytes, the player's secret
    std::string publicKeyHex;   // 32 bytes, what the server keeps
};

// A fresh key pair from the system's random source; none if OpenSSL fails.
std::optional<SigningKeys> MakeSigningKeys();
// The public key of a private one; none when `privateKeyHex` is not a key.
std::optional<std::string> PublicKeyOf(const std::string& privateKeyHex);
// The signature (64 bytes, hexadecimal) of `message`; empty on failure.
std::string SignText(const std::string& privateKeyHex, std::string_view message);
bool VerifySignedText(const std::string& publicKeyHex, std::string_view message, const std::string& signatureHex);

struct ScoreClaimFields {
    std::string playerId;
    std::string playerName;
    int32_t world = 0;
    int32_t level = 0;
    int32_t percent = 0;
    int32_t stars = 0;
    int32_t score = 0;
    std::string tapeSha256;
};
// One field a line, in a fixed order, after a line naming the format.
std::string SignedScoreText(const ScoreClaimFields& claim);

// What a player signs to change their display name on the board.
std::string SignedNameText(const std::string& playerId, const std::string& name);

// Hexadecimal text and bytes; none for text that is not hexadecimal.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace zb
