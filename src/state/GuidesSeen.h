#pragma once
// The levels whose guide page the player has already seen at their start:
// a level shows its page once, and afterwards only "How to play" shows it.
// Kept in a small file of its own in the data folder, beside the save file
// but never in it: the save file's layout is fixed.

#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>

namespace zb {

struct GuidesSeen {
    std::set<std::pair<int32_t, int32_t>> levels;  // (world, level)

    static constexpr const char* kFileName = "guides_seen.json";

    bool Contains(int32_t world, int32_t level) const { return levels.contains({world, level}); }
    // The record stored in `dataFolder`; none seen when there is no file,
    // and (with a log line) when the file is damaged.
    static GuidesSeen Load(const std::filesystem::path& dataFolder);
    // Replaces the file in one step; false (and a log line) if it cannot.
    bool Save(const std::filesystem::path& dataFolder) const;
};

}  // namespace zb
