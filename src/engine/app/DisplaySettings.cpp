#include "engine/app/DisplaySettings.h"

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
    const std::string text = json.dump(2) + "\n";
    // The one safe way to rewrite a file: a FIFO or a link at the temporary
    // name is refused, and an interrupted save leaves the old file whole.
    if (const std::optional<std::string> failed = ReplaceFileDurably(
            DiskFiles(), file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        Log::Warning("display settings not saved: " + *failed);
        return false;
    }
    return true;
}

}  // namespace engine
