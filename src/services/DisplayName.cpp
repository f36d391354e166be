/*
 * Decodes a name from UTF-8 into code points and checks it against the rules in a fixed order,
 * returning the first one broken: encoding, length, characters, then spaces at the ends. Length
 * therefore counts code points, not bytes. Nothing is kept between calls.
 */
#include "services/DisplayName.h"

#include <cstdint>
#include <vector>

namespace zb {

namespace {

// The code points of UTF-8 text; none when it is not well-formed UTF-8.
std::optional<std::vector<uint32_t>> CodePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t point = 0;
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Each continuation byte must have the form 10xxxxxx and adds six bits: 0xC3 0xB1 starts
        // as 0x03 and becomes (0x03 << 6) | 0x31 = 0xF1, which is ñ. A sequence cut off by the end
        // of the text is refused before the missing byte is read.
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) return std::nullopt;
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes: 0xC0 0x80 decodes to 0, below the 0x80 that
        // a two-byte form must reach.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[extra]) return std::nullopt;  // an overlong form
        points.push_back(point);
        i += static_cast<size_t>(extra) + 1;
    }
    return points;
}

// An accented letter passes only as a single code point: n followed by the combining tilde U+0303
// is refused, since 0x303 lies above 0x17F.
bool AllowedCharacter(uint32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == ' ' || c == '.' || c == '-' || c == '_') return true;
    // Latin-1 letters and Latin Extended-A (á, ñ, ü, ç, ő ...), without × and ÷.
    return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7;
}

}  // namespace

std::optional<NameProblem> DisplayNameProblem(const std::string& name) {
    const std::optional<std::vector<uint32_t>> points = CodePoints(name);
    if (!points) return NameProblem{"El nombre tiene caracteres no válidos.", "The name has characters that are not valid."};
    const auto length = static_cast<int>(points->size());
    if (length < kMinDisplayNameLength)
        return NameProblem{"El nombre es demasiado corto: al menos 3 caracteres.", "The name is too short: at least 3 characters."};
    if (length > kMaxDisplayNameLength)
        return NameProblem{"El nombre es demasiado largo: como mucho 16 caracteres.", "The name is too long: at most 16 characters."};
    for (const uint32_t c : *points) {
        if (!AllowedCharacter(c))
            return NameProblem{"Solo letras, números, espacios, punto, guion y guion bajo.",
                               "Only letters, digits, spaces, dot, dash and underscore."};
    }
    // front() and back() need at least one point; the length check above has already turned away
    // an empty name.
    if (points->front() == ' ' || points->back() == ' ')
        return NameProblem{"El nombre no puede empezar ni terminar con un espacio.",
                           "The name cannot start or end with a space."};
    return std::nullopt;
}

}  // namespace zb
