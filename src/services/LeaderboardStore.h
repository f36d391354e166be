#pragma once
// The desktop leaderboards: the best score of each player on each
// leaderboard, kept in a JSON file in the data folder,
//   {"leaderboards": {"<leaderboard id>": [{"playerId": "1000", "playerName": "ana", "score": 289000}]}}
// The file is read when the store is made and rewritten in one step after
// every improvement. A damaged file is logged and kept aside, and the store
// starts empty; entries that are not well formed are skipped.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zb {

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;

    bool operator==(const LeaderboardEntry&) const = default;
};

class LeaderboardStore {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    explicit LeaderboardStore(std::filesystem::path file);

    // Keeps `score` as the player's entry if the player has none or a lower
    // one (the player's name is refreshed either way) and rewrites the file.
    // Returns false when the file could not be written (the entry stays in
    // memory).
    bool Submit(const std::string& leaderboardId, const std::string& playerId, const std::string& playerName,
                int64_t score);

    // Best score first; equal scores in order of player id.
    std::vector<LeaderboardEntry> Entries(const std::string& leaderboardId) const;

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    bool Store() const;

    std::filesystem::path file_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
};

}  // namespace zb
