#include "engine/app/DisplaySettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/FileLayer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kMaxFileBytes = 4096;  // a few flags; anything bigger is not ours
}

DisplaySettings DisplaySettings::Load(const std::filesystem::path& file) {
    DisplaySettings settings;
    const FileRead read = DiskFiles().Read(file, kMaxFileBytes);
    if (read.problem == FileProblem::Missing) return settings;
    if (!read.bytes) {
        Log::Warning("display settings '" + file.string() + "' ignored: " + read.message);
        return settings;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size()), file);
}

DisplaySettings DisplaySettings::Parse(std::string_view text, const std::filesystem::path& file) {
    DisplaySettings settings;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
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
        std::ofstream out(temporary, std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out) {
            Log::Warning("display settings not saved: cannot write '" + temporary.string() + "'");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warning("display settings not saved: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
