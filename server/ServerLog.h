#pragma once
// The maker's server's log: every line goes to stderr through here, with its
// control bytes, quotes, backslashes and non-ASCII bytes written as \xNN, so
// that nothing a client sends can forge a line or reach a terminal as a
// control sequence.
//
//   LogLine("maker server: newsletter store failed: " + error);
//   LogAccess({.address = "127.0.0.1", .method = "GET", .path = "/TimerForGames.php", .status = 200, ...});

#include <chrono>
#include <string>
#include <string_view>

namespace zbserver {

// `text` with every byte outside printable ASCII, and '"' and '\\', as \xNN.
std::string EscapeForLog(std::string_view text);

// Writes `text`, escaped, as one line on stderr.
void LogLine(std::string_view text);

// One answered request.
struct AccessRecord {
    std::chrono::system_clock::time_point time;
    std::string address;
    std::string method;
    std::string path;  // without the query, which may hold what a client should not have put there
    int status = 0;
    size_t bytes = 0;  // the answer's body
    std::chrono::microseconds duration{0};
};

// The access line of `record`, one line of key=value fields:
//   time=2027-01-04T13:35:41.123Z addr=127.0.0.1 method=GET path="/TimerForGames.php" status=200 bytes=19 ms=0.412
std::string FormatAccess(const AccessRecord& record);
void LogAccess(const AccessRecord& record);

}  // namespace zbserver
