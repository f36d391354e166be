/*
 * Turns messages and answered requests into single lines on stderr. Both writers build the whole
 * line first, newline included, and hand it over in one fwrite followed by a flush. LogLine
 * escapes its whole text, while LogAccess relies on FormatAccess having escaped each text field,
 * because a second pass would also escape the quotes around the path.
 */
#include "ServerLog.h"

#include <cstdio>
#include <ctime>

namespace zbserver {

// The backslash is escaped too, so a \x in the output can only come from here. A line feed, 0x0a,
// becomes \x0a: high nibble 0, low nibble 10, the digit a.
std::string EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

void LogLine(std::string_view text) {
    const std::string line = EscapeForLog(text) + "\n";
    // One write per line: lines of several threads never interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string FormatAccess(const AccessRecord& record) {
    using namespace std::chrono;
    const auto sinceEpoch = record.time.time_since_epoch();
    const std::time_t seconds = static_cast<std::time_t>(duration_cast<std::chrono::seconds>(sinceEpoch).count());
    const auto millis = duration_cast<milliseconds>(sinceEpoch).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char when[96];
    std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    char figures[96];
    // The duration is in microseconds: 412 is printed as ms=0.412.
    std::snprintf(figures, sizeof figures, " status=%d bytes=%zu ms=%.3f", record.status, record.bytes,
                  static_cast<double>(record.duration.count()) / 1000.0);
    return std::string("time=") + when + " addr=" + EscapeForLog(record.address) +
           " method=" + EscapeForLog(record.method) + " path=\"" + EscapeForLog(record.path) + "\"" + figures;
}

void LogAccess(const AccessRecord& record) {
    // The fields are escaped already; the line as a whole has nothing left to escape.
    const std::string line = FormatAccess(record) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace zbserver
