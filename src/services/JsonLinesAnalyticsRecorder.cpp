/*
 * Turns each analytics event into one line of JSON and appends it to a file. Record takes the time
 * from the clock, has FormatLine build the text and opens the file anew for each event, so no
 * handle is held between events.
 */
#include "services/JsonLinesAnalyticsRecorder.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zb {

namespace {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc)) return "";
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

}  // namespace

// A null clock, the default, is replaced by the system clock, so Record can call clock_ unchecked.
JsonLinesAnalyticsRecorder::JsonLinesAnalyticsRecorder(std::filesystem::path file, Clock clock)
    : file_(std::move(file)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::string JsonLinesAnalyticsRecorder::FormatLine(const AnalyticsEvent& event,
                                                   std::chrono::system_clock::time_point when) {
    nlohmann::json line = nlohmann::json::object();
    line["event"] = event.name;
    if (event.parameter) {
        // Each inner pair starts with a string, so the JSON library builds an object here, not an
        // array.
        line["parameter"] = {{"name", event.parameter->name}, {"value", event.parameter->value}};
    } else {
        line["parameter"] = nullptr;
    }
    line["time"] = UtcTimestamp(when);
    // Texts that are not valid UTF-8 (a server body, say) get replacement
    // characters instead of stopping the recorder.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalyticsRecorder::Record(const AnalyticsEvent& event) {
    const std::string line = FormatLine(event, clock_());
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Closing flushes the buffer, so a write that fails only at that point is still seen by the
    // test below.
    out.close();
    if (!out) {
        if (!failureReported_) {
            failureReported_ = true;
            engine::Log::Warning("analytics: cannot write " + file_.string() + "; events are not kept");
        }
        return;
    }
    // A successful write re-arms the warning, so a later failure is logged again.
    failureReported_ = false;
}

}  // namespace zb
