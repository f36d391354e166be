/*
 * Reads the settings file once and answers typed lookups, giving the caller's default when a value
 * is unusable. If reading fails, values_ stays an empty object, so lookups need no special case.
 * The typed getters find the key, check its type without converting, and warn through reported_,
 * which is mutable because lookups are const.
 */
#include "services/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace zb {

Settings::Settings(engine::Runtime& runtime) {
    if (!runtime.resources().Exists(kFile)) {
        engine::Log::Warning(std::string("settings file ") + kFile + " not found; every setting takes its default");
        return;
    }
    const std::optional<std::string> text = runtime.resources().ReadText(kFile);
    if (!text) return;  // already logged by the resource reader
    // With exceptions off, broken JSON gives a discarded value. An array or a bare number does
    // parse but has no keys, so it is turned away as well.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Warning(std::string("settings file ") + kFile +
                             " is not a JSON object; every setting takes its default");
        return;
    }
    values_ = std::move(parsed);
    loaded_ = true;
}

Settings& Settings::Get(engine::Runtime& runtime) { return runtime.System<Settings>(); }

const nlohmann::json* Settings::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it != values_.end()) return &*it;
    // Without a loaded file the failure was reported once for all keys. Otherwise emplace yields
    // true only for a new key, so a setting read repeatedly warns once.
    if (loaded_ && reported_.emplace(key).second) {
        engine::Log::Warning("setting '" + std::string(key) + "' missing from " + kFile + "; using its default");
    }
    return nullptr;
}

// Shares reported_ with Find: a text value read first as a bool and then as an integer is logged
// only the first time.
void Settings::ReportWrongType(std::string_view key, const char* expected) const {
    if (reported_.emplace(key).second) {
        engine::Log::Warning("setting '" + std::string(key) + "' in " + kFile + " is not " + expected +
                             "; using its default");
    }
}

std::string Settings::String(std::string_view key, std::string fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_string()) {
        ReportWrongType(key, "a string");
        return fallback;
    }
    return value->get<std::string>();
}

bool Settings::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        ReportWrongType(key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

int64_t Settings::Integer(std::string_view key, int64_t fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_number_integer()) {
        ReportWrongType(key, "a whole number");
        return fallback;
    }
    // The JSON library keeps non-negative integers as unsigned. 9223372036854775808, one above
    // INT64_MAX, would come out negative from the conversion below.
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        ReportWrongType(key, "a whole number in range");
        return fallback;
    }
    return value->get<int64_t>();
}

}  // namespace zb
