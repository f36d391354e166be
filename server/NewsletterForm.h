#pragma once
// The newsletter form as the game posts it (url-encoded, in the body), read
// and checked before anything is stored: the address has 3 to 254 bytes, one
// "@" with something on each side, valid UTF-8 and no control characters;
// the other fields are short, valid UTF-8 text without control characters.
// The access key is read from the body only: a key in the address's query
// string would be written to the logs of every proxy on the way.

#include <optional>
#include <string>
#include <string_view>

namespace zbserver {

struct NewsletterForm {
    std::optional<std::string> email;
    std::string username;
    std::string origin;
    std::string subscriptionDate;
    std::string apiKey;
};

NewsletterForm ParseNewsletterForm(const std::string& body);

// Why the form cannot be stored, or empty when it can.
std::string WhyRefused(const NewsletterForm& form);

bool IsValidUtf8(std::string_view text);

}  // namespace zbserver
