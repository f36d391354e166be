#pragma once
// The build's settings: service identifiers, hosts, store pages and keys,
// read once per runtime from "config/settings.json" under the asset root.
// A missing or malformed file, a missing key or a value of the wrong type is
// logged (by key name; values are never logged, some are secrets) and the
// caller's default is used.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace zb {

class Settings : public engine::EngineSystem {
public:
    static constexpr const char* kFile = "config/settings.json";

    explicit Settings(engine::Runtime& runtime);

    // The settings of `runtime`, read on first use.
    static Settings& Get(engine::Runtime& runtime);

    std::string String(std::string_view key, std::string fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    int64_t Integer(std::string_view key, int64_t fallback) const;

    // Whether the file was found and parsed.
    bool loaded() const { return loaded_; }

private:
    // The value of `key`, or nullptr (logged once per key) when missing.
    const nlohmann::json* Find(std::string_view key) const;
    void ReportWrongType(std::string_view key, const char* expected) const;

    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace zb
