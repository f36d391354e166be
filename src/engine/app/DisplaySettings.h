#pragma once
// The player's display choices (fullscreen or not), kept in a small file of
// their own in the data folder, beside the save file but never in it.

#include <filesystem>
#include <string_view>

namespace engine {

struct DisplaySettings {
    bool fullscreen = false;

    static constexpr const char* kFileName = "display.json";

    // Missing or unreadable files give the defaults (a damaged one is logged).
    static DisplaySettings Load(const std::filesystem::path& file);
    // The settings a file's text holds; the defaults (logged, naming
    // `file`) when it is not a settings object.
    static DisplaySettings Parse(std::string_view text, const std::filesystem::path& file);
    // Replaces the file in one step; false (and a log line) if it cannot.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine
