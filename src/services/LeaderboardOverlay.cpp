#include "services/LeaderboardOverlay.h"

#include "engine/core/Log.h"

namespace zb {

void LeaderboardOverlay::Show(std::vector<LeaderboardEntry> entries) {
    entries_ = std::move(entries);
    open_ = true;
    std::string text = "Leaderboard";
    for (const std::string& row : Rows()) text += "\n" + row;
    engine::Log::Info(text);
}

void LeaderboardOverlay::Close() {
    if (!open_) return;
    open_ = false;
    engine::Log::Info("Leaderboard closed");
}

std::vector<std::string> LeaderboardOverlay::Rows() const {
    if (entries_.empty()) return {"No scores yet"};
    std::vector<std::string> rows;
    rows.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        rows.push_back(std::to_string(i + 1) + ". " + entries_[i].playerName + " - " +
                       std::to_string(entries_[i].score));
    }
    return rows;
}

}  // namespace zb
