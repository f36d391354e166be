#pragma once
// The home screen's daily challenge: it finds the day's level (kept in the
// data folder's "daily" folder; else asked from the maker's server; else
// made on this machine by the game's own executable, in a process beside
// the game, from the local date), shows its difficulty and the player's
// streak of days in a row, and opens it when pressed.

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/daily/DailyDocument.h"
#include "support/MultiLangTextController.h"

namespace engine::ui {
class Text;
}

namespace zb {

class DailyChallengeController : public engine::Component {
public:
    static constexpr const char* kFolder = "daily";
    static constexpr const char* kServerPath = "/DailyLevel.json";

    // --- set on the scene -------------------------------------------------
    engine::Ref<MultiLangTextController> statusText;  // difficulty and streak, or what is under way
    // Opens the level of the document, its picture stored in `folder`.
    std::function<void(const DailyDocument& level, const std::filesystem::path& folder)> openLevel;

    void Start() override;

    // --- bound to the scene's controls --------------------------------------
    void ClickOnDailyChallenge();
    // Shows the board of the day's level (the day found, else today by the
    // local calendar) on the maker's server.
    void ClickOnDayBoard();

    bool ready() const { return level_.has_value(); }
    const std::optional<DailyDocument>& level() const { return level_; }

private:
    engine::Sequence FindTheDaysLevel();
    // The document kept for `day`, when there is a usable one.
    std::optional<DailyDocument> Kept(const DailyDate& day) const;
    bool Keep(const DailyDocument& level, const std::string& text) const;
    // Removes the kept levels of days more than a week before `today`.
    void ClearOldDays(const DailyDate& today) const;
    void ShowStatus(const char* spanish, const char* english);
    void ShowLevel();
    std::filesystem::path folder() const;

    std::optional<DailyDocument> level_;
};

}  // namespace zb
