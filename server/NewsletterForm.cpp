/*
 * Turns a url-encoded body into a form and judges whether its fields may be stored. Parsing
 * refuses nothing: it leaves missing fields empty, and WhyRefused then returns the first reason
 * found, or an empty string for an acceptable form. The access key is not judged here.
 */
#include "NewsletterForm.h"

#include <algorithm>

#include <httplib.h>

namespace zbserver {

namespace {

constexpr size_t kMaxAddressBytes = 254;
constexpr size_t kMaxFieldBytes = 256;

std::string Value(const httplib::Params& params, const char* name) {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, as UTF-8 "\xC2\x80" to "\xC2\x9F").
bool HasControlCharacters(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) return true;
        // U+00A0 is "\xC2\xA0" and passes. A second byte below 0x80 can't occur here, because
        // IsCleanText checks the UTF-8 first.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

bool IsCleanText(std::string_view text, size_t most) {
    return text.size() <= most && IsValidUtf8(text) && !HasControlCharacters(text);
}

}  // namespace

// Reads one character per round and checks its range once complete. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned int point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Leads 0xC0 and 0xC1 could only begin overlong forms, so leaving them out spares
            // two-byte characters the later range test.
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text is refused before its bytes are read.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each further byte adds six bits: "\xE2\x82\xAC" starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
            (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

NewsletterForm ParseNewsletterForm(const std::string& body) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    NewsletterForm form;
    // Email alone tells missing from empty, as the two get different refusals.
    if (params.count("email")) form.email = Value(params, "email");
    form.username = Value(params, "username");
    form.origin = Value(params, "origin");
    form.subscriptionDate = Value(params, "subscription_date");
    form.apiKey = Value(params, "apikey");
    return form;
}

std::string WhyRefused(const NewsletterForm& form) {
    if (!form.email) return "no email field";
    const std::string& email = *form.email;
    // Sizes are in bytes, not characters. The shortest address to pass is of the form "a@b".
    if (email.size() < 3 || email.size() > kMaxAddressBytes) return "the address is too short or too long";
    if (std::count(email.begin(), email.end(), '@') != 1) return "the address needs one @";
    const size_t at = email.find('@');
    // With exactly one @, only its place is left to test: "@bc" has it at 0, "ab@" at the last
    // byte.
    if (at == 0 || at + 1 == email.size()) return "the address needs a name and a domain";
    if (!IsCleanText(email, kMaxAddressBytes)) return "the address has control characters or is not UTF-8";
    // These three may be empty or missing; only their length and content are limited.
    for (const std::string* field : {&form.username, &form.origin, &form.subscriptionDate})
        if (!IsCleanText(*field, kMaxFieldBytes)) return "a field is too long, has control characters or is not UTF-8";
    return {};
}

}  // namespace zbserver
