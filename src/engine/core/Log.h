#pragma once
// Logging: informational, warning and error lines, written to a log file in
// the data folder, echoed to stderr from a chosen level up (warnings and
// errors by default, so the terminal stays quiet), and kept in memory so
// tests can read them. The log file is rotated once it grows past a limit.

#include <cstdint>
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
    // Lines at `level` or above are echoed to stderr.
    void SetTerminalLevel(LogLevel level) { terminalLevel_ = level; }
    // Appends to `path`; when it grows past `maxBytes` it is renamed to
    // `path`.1 (replacing the previous one) and a new file is started, so the
    // log never takes more than about twice the limit.
    void SetFile(const std::string& path, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
    static constexpr std::uintmax_t kDefaultMaxFileBytes = 1024 * 1024;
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
    void OpenFile();
    void RotateFile();
    void ReportFileProblem(const std::string& reason);

    LogLevel terminalLevel_ = LogLevel::Warning;
    std::string path_;
    std::uintmax_t maxBytes_ = kDefaultMaxFileBytes;
    std::uintmax_t fileBytes_ = 0;
    std::FILE* file_ = nullptr;
    bool fileProblemReported_ = false;  // said once on stderr that the log file fails
};

// The logger of the current runtime (or a process-wide fallback).
Logger& CurrentLogger();

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log

}  // namespace engine
