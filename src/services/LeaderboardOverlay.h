#pragma once
// The desktop leaderboard screen: an interface overlay over the game (a
// shade that catches the pointer, a panel with a title, the stored scores
// best first and a close button). Its scene object carries its own canvas,
// drawn above the game's. Showing it also writes its rows to the log.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/LeaderboardStore.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace zb {

class LeaderboardOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 900;  // above every game canvas
    static constexpr size_t kMaxRows = 10;

    void Awake() override;

    // Opens the overlay listing `entries` (best first; the first kMaxRows).
    void Show(std::vector<LeaderboardEntry> entries);
    // What the close button does.
    void Close();

    bool isOpen() const { return gameObject().activeSelf(); }
    const std::vector<LeaderboardEntry>& entries() const { return entries_; }
    // The listed rows in the game's language: "1. ana - 289,000" ("289.000"
    // in Spanish), or one line saying there is no score yet.
    std::vector<std::string> Rows() const;

    engine::ui::Button* closeButton() const { return closeButton_.Get(); }
    engine::ui::Text* rowsText() const { return rowsText_.Get(); }

private:
    std::vector<std::string> RowsIn(bool english) const;

    std::vector<LeaderboardEntry> entries_;
    engine::Ref<engine::ui::Text> rowsText_;
    engine::Ref<engine::ui::Button> closeButton_;
};

}  // namespace zb
