/*
 * Makes and checks the Ed25519 signatures on leaderboard texts, and offers the hex and SHA-256
 * helpers they need. Keys and signatures travel as hex and become raw bytes only inside the
 * OpenSSL calls. SignedScoreText and SignedNameText build the exact bytes to sign, so signer and
 * verifier must build them identically. Failures are reported as an empty string, nullopt or
 * false, not by exceptions.
 */
#include "services/ScoreSignature.h"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#include <array>
#include <memory>

namespace zb {

namespace {

// Part of the signed bytes: changing it makes signatures over the earlier text stop verifying.
constexpr const char* kSignedFormat = "zimblebombs-score 1";

#ifndef __EMSCRIPTEN__
// An Ed25519 private key and its public key are both 32 bytes long, so one constant checks either.
constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

// These deleters let unique_ptr free the OpenSSL objects on every early return.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Null when the text is not hex or does not decode to 32 bytes, that is 64 digits; callers must
// test for it.
Pkey PrivateKey(const std::string& privateKeyHex) {
    const std::optional<std::string> raw = FromHex(privateKeyHex);
    if (!raw || raw->size() != kKeyBytes) return nullptr;
    return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, Bytes(*raw), raw->size()));
}

std::optional<std::string> RawPublicKey(EVP_PKEY* key) {
    std::array<unsigned char, kKeyBytes> raw{};
    // Goes in as the room in the buffer and comes back as the bytes written.
    size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &length) != 1 || length != kKeyBytes) return std::nullopt;
    return ToHex(std::string_view(reinterpret_cast<const char*>(raw.data()), length));
}
#endif

}  // namespace

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: where char is signed, a byte from 0x80 up would shift to a
    // negative index. For 0xaf, 0xaf >> 4 is 10 and gives 'a', and 0xaf & 15 is 15 and gives 'f'.
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Accepts both letter cases and gives nullopt for an odd length or a character that is no hex
// digit; empty text gives empty bytes. "4f" becomes 4 * 16 + 15 = 79.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

#ifdef __EMSCRIPTEN__
// The browser build has no OpenSSL: no digests and no keys, so the player
// profile is not made and the board stays the local one.
std::string Sha256Hex(std::string_view) { return {}; }
// The same answer as a failed key generation in the other build, so callers need no case of their
// own for the browser.
std::optional<SigningKeys> MakeSigningKeys() { return std::nullopt; }
std::optional<std::string> PublicKeyOf(const std::string&) { return std::nullopt; }
std::string SignText(const std::string&, std::string_view) { return {}; }
bool VerifySignedText(const std::string&, std::string_view, const std::string&) { return false; }
#else
// Gives 64 lower-case digits, or an empty string when the digest could not be computed.
std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

std::optional<SigningKeys> MakeSigningKeys() {
    std::array<unsigned char, kKeyBytes> secret{};
    // Any 32 random bytes form a valid Ed25519 private key, so there is no need to test and draw
    // again; only a failing generator ends it here.
    if (RAND_bytes(secret.data(), static_cast<int>(secret.size())) != 1) return std::nullopt;
    SigningKeys keys;
    keys.privateKeyHex = ToHex(std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()));
    std::optional<std::string> publicKey = PublicKeyOf(keys.privateKeyHex);
    if (!publicKey) return std::nullopt;
    keys.publicKeyHex = std::move(*publicKey);
    return keys;
}

std::optional<std::string> PublicKeyOf(const std::string& privateKeyHex) {
    const Pkey key = PrivateKey(privateKeyHex);
    if (!key) return std::nullopt;
    return RawPublicKey(key.get());
}

std::string SignText(const std::string& privateKeyHex, std::string_view message) {
    const Pkey key = PrivateKey(privateKeyHex);
    const MdCtx context(EVP_MD_CTX_new());
    if (!key || !context) return {};
    std::array<unsigned char, kSignatureBytes> signature{};
    size_t length = signature.size();
    // No digest type is named because Ed25519 does its own hashing; it also takes the message in
    // one call, not in pieces.
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, Bytes(message), message.size()) != 1) {
        return {};
    }
    return ToHex(std::string_view(reinterpret_cast<const char*>(signature.data()), length));
}

bool VerifySignedText(const std::string& publicKeyHex, std::string_view message, const std::string& signatureHex) {
    const std::optional<std::string> raw = FromHex(publicKeyHex);
    const std::optional<std::string> signature = FromHex(signatureHex);
    // Lengths are checked first, so a malformed key or signature is simply a failed verification.
    if (!raw || raw->size() != kKeyBytes || !signature || signature->size() != kSignatureBytes) return false;
    const Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(*raw), raw->size()));
    const MdCtx context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    // OpenSSL returns 1 only for a match, and 0 or a negative number otherwise; testing for
    // nonzero would let errors pass as valid.
    return EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), Bytes(*signature), signature->size(), Bytes(message), message.size()) == 1;
}
#endif

std::string SignedScoreText(const ScoreClaimFields& c) {
    std::string text = std::string(kSignedFormat) + "\n";
    for (const std::string& field :
         {c.playerId, c.playerName, std::to_string(c.world), std::to_string(c.level), std::to_string(c.percent),
          std::to_string(c.stars), std::to_string(c.score), c.tapeSha256}) {
        text += field + "\n";
    }
    return text;
}

// Its first line differs from that of a score text, so a signature over a name cannot serve for a
// score.
std::string SignedNameText(const std::string& playerId, const std::string& name) {
    return "zimblebombs-name 1\n" + playerId + "\n" + name + "\n";
}

}  // namespace zb
