/*
 * Turns each Record call into one event for the current recorder, carrying either no parameter or
 * exactly one.
 */
#include "services/Analytics.h"

#include "engine/core/Runtime.h"
#include "services/JsonLinesAnalyticsRecorder.h"

namespace zb {

// Creates the recorder up front because both Record overloads dereference recorder_ directly.
Analytics::Analytics(engine::Runtime& runtime)
    : recorder_(std::make_unique<JsonLinesAnalyticsRecorder>(runtime.app().persistentDataPath() / kDesktopFileName)) {}

Analytics& Analytics::Of(engine::Runtime& runtime) { return runtime.System<Analytics>(); }

void Analytics::Record(std::string name) { recorder_->Record({std::move(name), std::nullopt}); }

void Analytics::Record(std::string name, std::string parameterName, std::string value) {
    recorder_->Record({std::move(name), AnalyticsParameter{std::move(parameterName), std::move(value)}});
}

}  // namespace zb
