/*
 * Appends each analytics event to a file as one line of JSON, opening and closing the file for
 * each event so that no descriptor stays open in between. Record() takes the time from the clock,
 * has the line formatted and then appended, and learns from the result whether all of it was
 * written.
 */
#include "services/JsonLinesAnalyticsRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/FileLayer.h"
#include "engine/core/Log.h"

namespace zb {

namespace {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // A time that gmtime_r cannot express gives an empty text; the event is still written, with an
    // empty "time".
    if (!gmtime_r(&seconds, &utc)) return "";
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

}  // namespace

JsonLinesAnalyticsRecorder::JsonLinesAnalyticsRecorder(std::filesystem::path file, Clock clock)
    : file_(std::move(file)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::string JsonLinesAnalyticsRecorder::FormatLine(const AnalyticsEvent& event,
                                                   std::chrono::system_clock::time_point when) {
    nlohmann::json line = nlohmann::json::object();
    line["event"] = event.name;
    if (event.parameter) {
        line["parameter"] = {{"name", event.parameter->name}, {"value", event.parameter->value}};
    } else {
        line["parameter"] = nullptr;
    }
    line["time"] = UtcTimestamp(when);
    // Texts that are not valid UTF-8 (a server body, say) get replacement
    // characters instead of stopping the recorder.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Appends `line` to `file` when it is a regular file (made when missing). A
// FIFO or device at its name is never waited on nor written to.
bool AppendLine(const std::filesystem::path& file, const std::string& line) {
    if (engine::DiskFiles().NonRegularKind(file)) return false;
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat status {};
    // Checked again on the open descriptor, since the name may have come to stand for something
    // else after the first test.
    bool written = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // write() may take only part of the line: if it takes 50 of 120 bytes, the next round offers
    // the other 70. Interrupted calls are repeated; other failures end the loop.
    for (size_t done = 0; written && done < line.size();) {
        const ssize_t put = ::write(fd, line.data() + done, line.size() - done);
        if (put < 0 && errno == EINTR) continue;
        written = put > 0;
        if (written) done += static_cast<size_t>(put);
    }
    // close() comes first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && written;
}

}  // namespace

void JsonLinesAnalyticsRecorder::Record(const AnalyticsEvent& event) {
    if (!AppendLine(file_, FormatLine(event, clock_()) + "\n")) {
        if (!failureReported_) {
            failureReported_ = true;
            engine::Log::Warning("analytics: cannot write " + file_.string() + "; events are not kept");
        }
        return;
    }
    // A success rearms the warning, so a later failure is logged again.
    failureReported_ = false;
}

}  // namespace zb
