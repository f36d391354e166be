/*
 * Keeps one yes/no flag in a small JSON file. Loading reads the bytes under a size limit, then
 * parses them and accepts a single shape; whatever fails on the way leaves the flag at its
 * default, true. Saving writes the same shape and tells the caller whether it worked.
 */
#include "state/ShotTrailSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"

namespace zb {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 4096;  // one flag; anything bigger is not ours
constexpr const char* kShownKey = "lastShotTrail";
}  // namespace

ShotTrailSetting ShotTrailSetting::Load(const std::filesystem::path& dataFolder) {
    ShotTrailSetting setting;
    const std::filesystem::path file = dataFolder / kFileName;
    const DataFileRead read = ReadDataFile(file, kMaxFileBytes);
    // No file yet is an ordinary case, so the default comes back without a warning.
    if (read.missing) return setting;
    if (!read.bytes) {
        engine::Log::Warning("last-shot setting ignored: " + read.error);
        return setting;
    }
    return Parse(*read.bytes, file);
}

ShotTrailSetting ShotTrailSetting::Parse(std::string_view text, const std::filesystem::path& file) {
    ShotTrailSetting setting;
    // The false turns exceptions off: broken text gives a discarded value, which the check below
    // catches.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const auto it = json.is_object() ? json.find(kShownKey) : json.end();
    // The end() test must come before the type test, which dereferences the iterator. A number
    // such as 1 is refused too, because get<bool> would throw on it.
    if (json.is_discarded() || !json.is_object() || it == json.end() || !it->is_boolean()) {
        engine::Log::Warning("last-shot setting '" + file.string() + "' ignored: not a settings object with \"" +
                             kShownKey + "\" true or false");
        return setting;
    }
    setting.shown = it->get<bool>();
    return setting;
}

bool ShotTrailSetting::Save(const std::filesystem::path& dataFolder) const {
    const nlohmann::json json = {{kShownKey, shown}};
    const std::filesystem::path file = dataFolder / kFileName;
    if (const auto failed = ReplaceDataFile(file, json.dump(2) + "\n")) {
        engine::Log::Warning("last-shot setting not saved to '" + file.string() + "': " + *failed);
        return false;
    }
    return true;
}

}  // namespace zb
