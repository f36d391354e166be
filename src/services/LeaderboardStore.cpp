/*
 * Keeps scores in memory by leaderboard and mirrors them to a JSON file. The constructor loads the
 * file, and each Submit changes one entry and then writes all boards out again through Store. Load
 * and Submit both hold to one entry per player on a board. The lists in boards_ are in no ranked
 * order; Entries sorts a copy for the reader.
 */
#include "services/LeaderboardStore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"

namespace zb {

LeaderboardStore::LeaderboardStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void LeaderboardStore::Load() {
    const DataFileRead read = ReadDataFile(file_, kMaxFileBytes);
    // A missing file is the normal first run, so it leaves the boards empty without a warning.
    if (read.missing) return;
    std::string problem = read.error;
    nlohmann::json root;
    if (read.bytes) {
        root = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            problem = "not valid JSON";
        } else if (!root.is_object() || !root.contains("leaderboards") || !root["leaderboards"].is_object()) {
            problem = "no \"leaderboards\" object";
        }
    }
    if (!problem.empty()) {
        std::string asideError;
        // Done before anything is stored, because the next Submit replaces the file at this path
        // and would wipe out the damaged data.
        const auto aside = KeepFileAside(file_, &asideError);
        engine::Log::Warning(
            "leaderboard file " + file_.string() + " cannot be used (" + problem +
            "); starting with empty leaderboards" +
            (aside ? "; the file is kept as " + aside->string() : "; it could not be kept aside: " + asideError));
        return;
    }
    size_t skipped = 0;
    for (const auto& [id, list] : root["leaderboards"].items()) {
        if (!list.is_array()) {
            // A board that is not an array counts as one skipped item, whatever it holds.
            ++skipped;
            continue;
        }
        std::vector<LeaderboardEntry>& entries = boards_[id];
        for (const auto& item : list) {
            // The type checks come before the reads below, which rely on them. An unsigned value
            // above INT64_MAX is refused because it would wrap when read as int64_t:
            // 9223372036854775808 would turn into the lowest negative score.
            const bool wellFormed = item.is_object() && item.contains("playerId") && item["playerId"].is_string() &&
                                    item.contains("playerName") && item["playerName"].is_string() &&
                                    item.contains("score") && item["score"].is_number_integer() &&
                                    !(item["score"].is_number_unsigned() &&
                                      item["score"].get<uint64_t>() > static_cast<uint64_t>(INT64_MAX));
            // The first entry of a player wins, even if a later one has a higher score. Testing
            // wellFormed first keeps the lambda from reading a playerId that is not there.
            const bool duplicate =
                wellFormed && std::any_of(entries.begin(), entries.end(), [&](const LeaderboardEntry& e) {
                    return e.playerId == item["playerId"].get<std::string>();
                });
            if (!wellFormed || duplicate) {
                ++skipped;
                continue;
            }
            entries.push_back({item["playerId"].get<std::string>(), item["playerName"].get<std::string>(),
                               item["score"].get<int64_t>()});
        }
    }
    if (skipped > 0) {
        engine::Log::Warning("leaderboard file " + file_.string() + ": " + std::to_string(skipped) +
                             " malformed entries skipped");
    }
}

bool LeaderboardStore::Store() const {
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, entries] : boards_) {
        nlohmann::json list = nlohmann::json::array();
        for (const LeaderboardEntry& e : entries) {
            list.push_back({{"playerId", e.playerId}, {"playerName", e.playerName}, {"score", e.score}});
        }
        boards[id] = std::move(list);
    }
    const nlohmann::json root = {{"leaderboards", std::move(boards)}};
    // Invalid UTF-8 in a name is written as replacement characters; with the default handler dump
    // would throw and the score would not be saved.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const auto error = ReplaceDataFile(file_, text)) {
        engine::Log::Warning("leaderboard: " + *error + "; the score is kept for this run only");
        return false;
    }
    return true;
}

bool LeaderboardStore::Submit(const std::string& leaderboardId, const std::string& playerId,
                              const std::string& playerName, int64_t score) {
    // Creates the board on its first score, so ids need no registration.
    std::vector<LeaderboardEntry>& entries = boards_[leaderboardId];
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const LeaderboardEntry& e) { return e.playerId == playerId; });
    if (it == entries.end()) {
        entries.push_back({playerId, playerName, score});
    } else {
        it->playerName = playerName;
        // With 500 stored, 300 leaves 500 and 700 replaces it.
        it->score = std::max(it->score, score);
    }
    // Writes even when the score did not rise, since the name may have changed. After a failed
    // write the entry stays in boards_, so the next successful Store saves it too.
    return Store();
}

std::vector<LeaderboardEntry> LeaderboardStore::Entries(const std::string& leaderboardId) const {
    const auto it = boards_.find(leaderboardId);
    if (it == boards_.end()) return {};
    std::vector<LeaderboardEntry> sorted = it->second;
    std::sort(sorted.begin(), sorted.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        // The player id breaks ties, so equal scores keep the same order on every call, which
        // std::sort alone does not promise.
        return a.score != b.score ? a.score > b.score : a.playerId < b.playerId;
    });
    return sorted;
}

}  // namespace zb
