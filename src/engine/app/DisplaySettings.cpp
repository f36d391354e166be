/*
 * Reads and writes the display choices as a small JSON object. Load starts from the defaults and
 * overrides only what it can read with the right type, so it always returns usable settings. Save
 * goes through a temporary file beside the target.
 */
#include "engine/app/DisplaySettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kMaxFileBytes = 4096;  // a few flags; anything bigger is not ours
}

DisplaySettings DisplaySettings::Load(const std::filesystem::path& file) {
    DisplaySettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;
    // A failed size query sets ec, so it is caught together with files over the limit, before
    // anything is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        Log::Warning("display settings '" + file.string() + "' ignored: unreadable or too large");
        return settings;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("display settings '" + file.string() + "' ignored: not a settings object");
        return settings;
    }
    if (const auto it = json.find("fullscreen"); it != json.end() && it->is_boolean())
        settings.fullscreen = it->get<bool>();
    return settings;
}

bool DisplaySettings::Save(const std::filesystem::path& file) const {
    const nlohmann::json json = {{"fullscreen", fullscreen}};
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename, so the finished file is what
        // gets moved into place.
        std::ofstream out(temporary, std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out) {
            Log::Warning("display settings not saved: cannot write '" + temporary.string() + "'");
            return false;
        }
    }
    std::error_code ec;
    // Until this succeeds the old settings file is untouched; on failure the temporary is removed.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warning("display settings not saved: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
