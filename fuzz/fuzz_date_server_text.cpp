// Feeds arbitrary bytes to the reader of the server clock's answer. It must
// never crash; whatever it accepts must be exactly the text of the date and
// time it read, written back in the same form.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/ServerDateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<zb::DotNetDateTime> read = zb::ParseServerDateText(text);
    if (!read) return 0;
    const zb::CalendarDateTime c = read->ToCalendar();
    char again[32];
    std::snprintf(again, sizeof again, "%02d-%02d-%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                  c.second);
    if (text != again) {
        std::fprintf(stderr, "accepted '%.*s' but it reads as '%s'\n", static_cast<int>(size), text.data(), again);
        std::abort();
    }
    return 0;
}
