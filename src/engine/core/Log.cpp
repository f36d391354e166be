/*
 * Sends each line to up to three places under one mutex: the terminal, a size-limited file, and a
 * list in memory. SetFile and Write take the lock, and the private file helpers run inside it
 * without locking again. When no file is open, lines still reach the other two.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/FileLayer.h"
#include "engine/core/Runtime.h"

namespace engine {

Logger::Logger() = default;

Logger::~Logger() {
    if (file_) std::fclose(file_);
}

void Logger::SetFile(const std::string& path, std::uintmax_t maxBytes) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_ = path;
    maxBytes_ = maxBytes;
    if (path_.empty()) return;
    OpenFile();
    // A file left by an earlier run may already be at the limit, so it is rotated before the first
    // line.
    if (fileBytes_ >= maxBytes_) RotateFile();
}

void Logger::OpenFile() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // Appending continues an existing file, so its old bytes count towards the limit; a file not
    // there yet counts as 0.
    fileBytes_ = ec ? 0 : size;
    // Only a regular file is written to, and it is opened without blocking,
    // so a FIFO or a device in its place cannot hold up the start.
    if (const std::optional<std::string> kind = DiskFiles().NonRegularKind(path_)) {
        ReportFileProblem("it is " + *kind + ", not a regular file");
        return;
    }
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        ReportFileProblem(std::string("cannot open it: ") + std::strerror(errno));
        return;
    }
    struct stat status {};
    // Checked again on the open descriptor, since the path may have come to name something else
    // after the first check.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        ReportFileProblem("it is not a regular file");
        return;
    }
    // On success the stream owns the descriptor and fclose closes both; on failure it must be
    // closed here.
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ReportFileProblem(std::string("cannot open it: ") + std::strerror(errno));
        ::close(fd);
    }
}

// Prints straight to stderr: callers hold the mutex, which is not recursive, so logging through
// Write from here would deadlock.
void Logger::ReportFileProblem(const std::string& reason) {
    // Said once on the terminal (the log file is what failed): a run whose log
    // goes nowhere should not look like a run that had nothing to say.
    if (fileProblemReported_) return;
    fileProblemReported_ = true;
    std::fprintf(stderr, "warning: the log file %s is not written (%s); this run's log is not kept\n", path_.c_str(),
                 reason.c_str());
}

void Logger::RotateFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    if (ec) std::filesystem::remove(path_, ec);  // a log that cannot be kept aside is started anew
    // Also measures the size afresh, so the count starts from 0 once the old file is out of the
    // way.
    OpenFile();
}

void Logger::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    if (level >= terminalLevel_) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (file_) {
        const int written = std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        // Flushed after every line, so a crash of the program does not lose what was already
        // logged.
        if (std::fflush(file_) != 0 || written < 0)
            ReportFileProblem(std::string("cannot write to it: ") + std::strerror(errno));
        if (written > 0) fileBytes_ += static_cast<std::uintmax_t>(written);
        // Checked after writing, so the line that crosses the limit stays whole in the old file:
        // 1048570 bytes plus 20 passes 1048576 and rotates.
        if (fileBytes_ >= maxBytes_) RotateFile();
    }
    // Drops the oldest half at once, so the costly shift is rare: at 20000 kept lines, 10000 go.
    if (lines_.size() >= maxKept_) lines_.erase(lines_.begin(), lines_.begin() + maxKept_ / 2);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> Logger::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Takes no lock itself, because Count does and a second lock on the same thread would deadlock.
bool Logger::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
size_t Logger::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

void Logger::ClearLines() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

Logger& CurrentLogger() {
    if (Runtime* rt = Runtime::Current()) return rt->log();
    static Logger fallback;
    return fallback;
}

namespace Log {
void Info(std::string_view text) { CurrentLogger().Write(LogLevel::Info, text); }
void Warning(std::string_view text) { CurrentLogger().Write(LogLevel::Warning, text); }
void Error(std::string_view text) { CurrentLogger().Write(LogLevel::Error, text); }
}  // namespace Log

}  // namespace engine
