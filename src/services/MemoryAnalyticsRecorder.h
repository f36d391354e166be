#pragma once
// An analytics recorder that keeps the events in memory, in order (tests and
// runs that must leave nothing behind).

#include <algorithm>
#include <string_view>
#include <vector>

#include "services/AnalyticsRecorder.h"

namespace zb {

class MemoryAnalyticsRecorder : public AnalyticsRecorder {
public:
    void Record(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    size_t Count(std::string_view name) const {
        return static_cast<size_t>(
            std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
    }
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace zb
