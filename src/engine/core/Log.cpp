#include "engine/core/Log.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

Logger::Logger() = default;

Logger::~Logger() {
    if (file_) std::fclose(file_);
}

void Logger::SetFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Logger::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    if (echo_ || level == LogLevel::Error) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(file_);
    }
    if (lines_.size() >= maxKept_) lines_.erase(lines_.begin(), lines_.begin() + maxKept_ / 2);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> Logger::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Logger::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t Logger::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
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
