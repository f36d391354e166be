#pragma once
// The analytics event recorder the game reports to: custom events identified
// by name, each with at most one named parameter whose value is text.

#include <optional>
#include <string>

namespace zb {

struct AnalyticsParameter {
    std::string name;
    std::string value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::optional<AnalyticsParameter> parameter;

    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsRecorder {
public:
    virtual ~AnalyticsRecorder() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace zb
