#pragma once
// The desktop leaderboard screen: an interface overlay over the game (a
// shade that catches the pointer, a panel with a title, the rows and a close
// button). It shows the global board of the online leaderboard (the top ten,
// the player's rank and neighbours, the player's scores still waiting for
// verification; offline, the last board fetched, saying so, and the
// player's own best) or, without the online leaderboard, the stored scores
// best first. The first time, it asks for the display name (a text field, an
// OK button and the reason a name is refused). Texts follow the game's
// language. Its scene object carries its own canvas, drawn above the game's.
// Showing it also writes its rows to the log.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/LeaderboardStore.h"
#include "services/OnlineLeaderboard.h"

namespace engine::ui {
class Button;
class InputField;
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
    // Opens the overlay on the global board; `loading` says a fresher one
    // is on its way. `ownBest` is the player's best total kept on this
    // computer, shown when the board is offline.
    void ShowBoard(const GlobalBoard& board, int64_t ownBest, bool loading);
    // Opens the overlay on the name form, `suggestion` in its field;
    // `onName` gets an accepted name.
    void AskForName(const std::string& suggestion, std::function<void(const std::string&)> onName);
    // What the name form's OK button does: the reason a name is refused
    // appears under the field, an accepted one goes on to the board.
    void ConfirmName();
    // What the close button does.
    void Close();

    bool isOpen() const { return gameObject().activeSelf(); }
    const std::vector<LeaderboardEntry>& entries() const { return entries_; }
    // The listed rows: "1. ana - 289000", or one line saying there is no score yet.
    std::vector<std::string> Rows() const;

    engine::ui::Button* closeButton() const { return closeButton_.Get(); }
    engine::ui::Text* rowsText() const { return rowsText_.Get(); }
    // The right column of the global board: the player's place, pending scores, offline.
    engine::ui::Text* sideText() const { return sideText_.Get(); }
    engine::ui::Text* titleText() const { return titleText_.Get(); }
    engine::ui::InputField* nameField() const { return nameField_.Get(); }
    engine::ui::Text* nameProblemText() const { return nameProblem_.Get(); }
    engine::ui::Button* okButton() const { return okButton_.Get(); }
    bool askingForName() const { return nameForm_.Get() && nameForm_.Get()->activeSelf(); }

    // The rows of the global board as shown: the top ten on the left; the
    // offline or updating note, the player's neighbours and rank and the
    // scores waiting for verification on the right.
    struct BoardColumns {
        std::vector<std::string> top;
        std::vector<std::string> place;
    };
    static BoardColumns BoardRows(const GlobalBoard& board, int64_t ownBest, bool loading, bool english);

private:
    bool English() const;
    // The board's rows in one language, and its title.
    struct Listing {
        std::string title;
        std::vector<std::string> rows;
    };
    std::vector<std::string> RowsIn(bool english) const;
    // The rows in the left column up to `leftRows`, the rest in the right
    // one, each label showing the game's language.
    void ShowRows(const Listing& spanish, const Listing& english, size_t leftRows);

    std::vector<LeaderboardEntry> entries_;
    engine::Ref<engine::ui::Text> titleText_;
    engine::Ref<engine::ui::Text> rowsText_;
    engine::Ref<engine::ui::Text> sideText_;
    engine::Ref<engine::ui::Button> closeButton_;
    engine::Ref<engine::ui::Text> closeLabel_;
    engine::Ref<engine::GameObject> nameForm_;
    engine::Ref<engine::ui::InputField> nameField_;
    engine::Ref<engine::ui::Text> nameProblem_;
    engine::Ref<engine::ui::Text> namePrompt_;
    engine::Ref<engine::ui::Button> okButton_;
    std::function<void(const std::string&)> onName_;
};

}  // namespace zb
