#pragma once
// Where the game's analytics events go: one recorder per runtime. By default
// the desktop recorder, appending to "analytics.jsonl" in the data folder;
// tests and other platforms install their own.
//
//   Analytics::Of(runtime).Record("Clica Share");
//   Analytics::Of(runtime).Record("X Nivel Desbloqueado", "Nivel: ", "2 - 18");

#include <memory>
#include <string>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "services/AnalyticsRecorder.h"

namespace engine {
class Runtime;
}

namespace zb {

class Analytics : public engine::EngineSystem {
public:
    static constexpr const char* kDesktopFileName = "analytics.jsonl";

    explicit Analytics(engine::Runtime& runtime);

    static Analytics& Of(engine::Runtime& runtime);

    void Record(std::string name);
    void Record(std::string name, std::string parameterName, std::string value);

    // Replaces the recorder; returns the new one.
    template <typename Recorder, typename... Args> Recorder& Install(Args&&... args) {
        auto recorder = std::make_unique<Recorder>(std::forward<Args>(args)...);
        Recorder& installed = *recorder;
        recorder_ = std::move(recorder);
        return installed;
    }

private:
    std::unique_ptr<AnalyticsRecorder> recorder_;
};

}  // namespace zb
