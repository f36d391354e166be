#pragma once
// The desktop analytics recorder: appends one JSON object per event to a file,
//   {"event":"Muestra Leaderboard","parameter":null,"time":"2026-05-01T09:30:00Z"}
//   {"event":"Error- InAppReview","parameter":{"name":"Mensaje: ","value":"PlayStoreNotFound"},"time":"..."}
// with the time in UTC. A file that cannot be written is logged once and the
// events are dropped; the game goes on.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "services/AnalyticsRecorder.h"

namespace zb {

class JsonLinesAnalyticsRecorder : public AnalyticsRecorder {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit JsonLinesAnalyticsRecorder(std::filesystem::path file, Clock clock = nullptr);

    void Record(const AnalyticsEvent& event) override;

    const std::filesystem::path& file() const { return file_; }

    // The line written for `event` at `when` (without the line break).
    static std::string FormatLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point when);

private:
    std::filesystem::path file_;
    Clock clock_;
    bool failureReported_ = false;
};

}  // namespace zb
