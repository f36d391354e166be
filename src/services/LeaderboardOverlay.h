#pragma once
// The desktop leaderboard screen: an overlay over the game listing the stored
// scores, best first, with a close control. Until the interface toolkit
// draws it, showing it writes its rows to the log.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/LeaderboardStore.h"

namespace zb {

class LeaderboardOverlay : public engine::Component {
public:
    // Opens the overlay listing `entries` (best first).
    void Show(std::vector<LeaderboardEntry> entries);
    // The close control.
    void Close();

    bool isOpen() const { return open_; }
    const std::vector<LeaderboardEntry>& entries() const { return entries_; }
    // The listed rows: "1. ana - 289000", or one line saying there is no score yet.
    std::vector<std::string> Rows() const;

private:
    std::vector<LeaderboardEntry> entries_;
    bool open_ = false;
};

}  // namespace zb
