#pragma once
// Logging: informational, warning and error lines, written to stderr and to a
// log file in the data folder, and kept in memory so tests can read them.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Logger {
public:
    Logger();
    ~Logger();

    void Write(LogLevel level, std::string_view text);
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    void SetFile(const std::string& path);
    void SetKeptLines(size_t maxLines) { maxKept_ = maxLines; }

    std::vector<LogLine> Lines() const;
    // True if some kept line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void ClearLines();

private:
    mutable std::mutex mutex_;  // web requests may log from their worker thread
    std::vector<LogLine> lines_;
    size_t maxKept_ = 20000;
    bool echo_ = true;
    std::FILE* file_ = nullptr;
};

// The logger of the current runtime (or a process-wide fallback).
Logger& CurrentLogger();

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log

}  // namespace engine
