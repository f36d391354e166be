#pragma once
// Whether the level screen draws the last shot's flight while the player
// aims the next bomb. Kept in a small file of its own in the data folder,
// beside the save file but never in it: the save file's layout is fixed.

#include <filesystem>
#include <string_view>

namespace zb {

struct ShotTrailSetting {
    bool shown = true;

    static constexpr const char* kFileName = "last_shot.json";

    // The setting stored in `dataFolder`; the default when there is none,
    // and (with a log line) when the file is damaged.
    static ShotTrailSetting Load(const std::filesystem::path& dataFolder);
    // The setting a file's text holds; the default (logged, naming `file`)
    // when it is not a settings object with the flag.
    static ShotTrailSetting Parse(std::string_view text, const std::filesystem::path& file);
    // Replaces the file in one step; false (and a log line) if it cannot.
    bool Save(const std::filesystem::path& dataFolder) const;
};

}  // namespace zb
