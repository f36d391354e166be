/*
 * Converts the set of (world, level) pairs to and from a JSON object holding one list of
 * two-number arrays. A missing, unreadable or malformed file loads as an empty set, while a failed
 * save is told through the result. Loading and saving share one key and one entry shape, so both
 * must change together.
 */
#include "state/GuidesSeen.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"

namespace zb {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 16384;  // a few dozen pairs; anything bigger is not ours
constexpr const char* kLevelsKey = "guidesSeen";
}  // namespace

GuidesSeen GuidesSeen::Load(const std::filesystem::path& dataFolder) {
    GuidesSeen seen;
    const std::filesystem::path file = dataFolder / kFileName;
    const DataFileRead read = ReadDataFile(file, kMaxFileBytes);
    if (read.missing) return seen;
    if (!read.bytes) {
        engine::Log::Warning("guides-seen record ignored: " + read.error);
        return seen;
    }
    const nlohmann::json json = nlohmann::json::parse(*read.bytes, nullptr, false);
    // Bad JSON parses to a discarded value instead of throwing; that is not an object, so the
    // lookup is skipped and the test below returns before `it` is dereferenced.
    const auto it = json.is_object() ? json.find(kLevelsKey) : json.end();
    if (json.is_discarded() || !json.is_object() || it == json.end() || !it->is_array()) {
        engine::Log::Warning("guides-seen record '" + file.string() + "' ignored: not an object with a \"" +
                             kLevelsKey + "\" list");
        return seen;
    }
    for (const nlohmann::json& entry : *it) {
        // Entries of another shape are dropped singly: [[1,2],[3]] still yields (1, 2).
        if (entry.is_array() && entry.size() == 2 && entry[0].is_number_integer() && entry[1].is_number_integer()) {
            seen.levels.insert({entry[0].get<int32_t>(), entry[1].get<int32_t>()});
        }
    }
    return seen;
}

bool GuidesSeen::Save(const std::filesystem::path& dataFolder) const {
    nlohmann::json list = nlohmann::json::array();
    // Two integers in braces become an array, so (1, 2) is stored as [1,2].
    for (const auto& [world, level] : levels) list.push_back({world, level});
    const nlohmann::json json = {{kLevelsKey, list}};
    const std::filesystem::path file = dataFolder / kFileName;
    if (const auto failed = ReplaceDataFile(file, json.dump() + "\n")) {
        engine::Log::Warning("guides-seen record not saved to '" + file.string() + "': " + *failed);
        return false;
    }
    return true;
}

}  // namespace zb
