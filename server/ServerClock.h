#pragma once
// The server's clock and the one text form it answers with on
// "/TimerForGames.php": UTC as "MM-dd-yyyy HH:mm:ss" and nothing else (no
// line break after it).

#include <chrono>
#include <functional>
#include <string>

namespace zbserver {

using ServerClock = std::function<std::chrono::system_clock::time_point()>;

// The real time.
ServerClock SystemClock();
std::string FormatServerTime(std::chrono::system_clock::time_point when);

}  // namespace zbserver
