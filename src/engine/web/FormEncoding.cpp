/*
 * Encodes names and values one by one before joining them, so an '&' or '=' inside a field cannot
 * be taken for a separator.
 */
#include "engine/web/FormEncoding.h"

namespace engine::web {

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, since a negative char shifted right would index outside kHex; 0xE9 splits into
        // 14 and 9 and becomes %E9.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string FormBody(const std::vector<FormField>& fields) {
    std::string body;
    for (const FormField& field : fields) {
        // Even a field with empty name and value leaves '=', so only the first finds the body
        // empty.
        if (!body.empty()) body.push_back('&');
        body += FormEncode(field.name);
        body.push_back('=');
        body += FormEncode(field.value);
    }
    return body;
}

}  // namespace engine::web
