/*
 * Turns bytes into base64 text and back, three bytes to four letters at a time through one 24-bit
 * number. Decoding answers bad text with nullopt, not with the bytes read so far, and both
 * directions fill an incomplete last group up with zero bits.
 */
#include "engine/core/Base64.h"

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t a = bytes[i];
        // Missing bytes of the last group count as zero, and their letters become '='. The single
        // byte 77 gives the values 19 and 16, so "TQ==".
        const uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t triple = (a << 16) | (b << 8) | c;
        out.push_back(kAlphabet[triple >> 18 & 63]);
        out.push_back(kAlphabet[triple >> 12 & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[triple >> 6 & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text, size_t maxBytes) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Refuses oversized text before memory is reserved. Padding can take two bytes off this
    // estimate, hence the 2: eight letters ending in "==" are estimated at 6 and decode to 4. The
    // exact check comes at the end.
    if (text.size() / 4 * 3 > maxBytes + 2) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        const int padding = (text[i + 3] == '=' ? 1 : 0) + (text[i + 2] == '=' ? 1 : 0);
        if (padding > 0 && !lastGroup) return std::nullopt;
        if (text[i + 2] == '=' && text[i + 3] != '=') return std::nullopt;
        int v[4];
        // An '=' in the first two places gets -1 from ValueOf, so it is refused here.
        for (int k = 0; k < 4 - padding; ++k) {
            v[k] = ValueOf(text[i + static_cast<size_t>(k)]);
            if (v[k] < 0) return std::nullopt;
        }
        for (int k = 4 - padding; k < 4; ++k) v[k] = 0;
        const uint32_t triple = static_cast<uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        out.push_back(static_cast<uint8_t>(triple >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(triple >> 8 & 0xff));
        if (padding < 1) out.push_back(static_cast<uint8_t>(triple & 0xff));
    }
    if (out.size() > maxBytes) return std::nullopt;
    return out;
}

}  // namespace engine
