#pragma once
// The server clock's answer: exactly "MM-dd-yyyy HH:mm:ss" (two-digit month,
// two-digit day, four-digit year, 24-hour time), read with fixed rules that
// do not depend on the device's language: no white space, no line break, no
// other character before or after, and only dates and times that exist.

#include <optional>
#include <string_view>

#include "state/save/DotNetDateTime.h"

namespace zb {

// The date and time the text names (kind Unspecified), or nothing.
std::optional<DotNetDateTime> ParseServerDateText(std::string_view text);

}  // namespace zb
