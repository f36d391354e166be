#pragma once
// Base64 (RFC 4648, with padding) for binary content carried in text
// documents, such as a picture inside a JSON answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// Nothing when the text is not canonical base64 (wrong length, a letter
// outside the alphabet, misplaced padding) or decodes to more than `maxBytes`.
std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text, size_t maxBytes);

}  // namespace engine
