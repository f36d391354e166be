/*
 * Builds a leaderboard panel once in Awake and from then on only fills, shows and hides it. Show
 * stores the entries, turns them into lines through Rows and activates the object; Close
 * deactivates it, so the same overlay can be shown again. Whether it is open is read from the
 * object's active state, with no flag of its own to keep in step.
 */
#include "services/LeaderboardOverlay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zb {

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Vec2 kPanelSize{640.f, 540.f};
constexpr Vec2 kCloseSize{220.f, 64.f};

ui::RectTransform& Element(engine::Runtime& runtime, const char* name, engine::GameObject& parent, Vec2 anchor,
                           Vec2 size, Vec2 position) {
    return ui::RectTransform::CreateAt(runtime, name, parent, anchor, size, position);
}

ui::Text& AddText(ui::RectTransform& rect, const char* font, int size, ui::Alignment alignment, Color color) {
    ui::Text& text = rect.gameObject().AddComponent<ui::Text>();
    text.SetFont(font);
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(color);
    // Texts take no pointer hits, so a press on the word Close lands on the button's image behind
    // it.
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

void LeaderboardOverlay::Awake() {
    engine::Runtime& runtime = this->runtime();
    const engine::Runtime::BuildScope scope(runtime);
    ui::Canvas& canvas = gameObject().AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);

    ui::RectTransform& shade = ui::RectTransform::Create(runtime, "Shade", &gameObject());
    shade.Stretch();
    shade.gameObject().AddComponent<ui::Image>().SetColor({0.f, 0.f, 0.f, 0.65f});

    ui::RectTransform& panel = Element(runtime, "Panel", gameObject(), {0.5f, 0.5f}, kPanelSize, {});
    panel.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(34, 40, 58));

    ui::RectTransform& title =
        Element(runtime, "Title", panel.gameObject(), {0.5f, 1.f}, {kPanelSize.x - 40.f, 60.f}, {0.f, -20.f});
    AddText(title, ui::Text::kBoldFont, 36, ui::Alignment::UpperCenter, Color::White()).SetText("Leaderboard");

    // Sized from the panel to leave room for the title and the button: 640 by 540 gives a text
    // area of 560 by 340.
    ui::RectTransform& rows = Element(runtime, "Rows", panel.gameObject(), {0.5f, 1.f},
                                      {kPanelSize.x - 80.f, kPanelSize.y - 200.f}, {0.f, -96.f});
    rowsText_.Reset(
        &AddText(rows, ui::Text::kRegularFont, 26, ui::Alignment::UpperLeft, Color::FromBytes(235, 235, 240)));

    ui::RectTransform& close =
        Element(runtime, "CloseButton", panel.gameObject(), {0.5f, 0.f}, kCloseSize, {0.f, 28.f});
    close.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(236, 120, 52));
    ui::Button& button = close.gameObject().AddComponent<ui::Button>();
    const engine::Ref<LeaderboardOverlay> self(this);
    button.onClick.AddListener([self] {
        if (LeaderboardOverlay* overlay = self.Get()) overlay->Close();
    });
    closeButton_.Reset(&button);

    ui::RectTransform& label = ui::RectTransform::Create(runtime, "Label", &close.gameObject());
    label.Stretch();
    AddText(label, ui::Text::kBoldFont, 28, ui::Alignment::MiddleCenter, Color::White()).SetText("Close");
}

// Lists the entries in the order given and does not sort them, so the caller must pass the best
// first. Calling it while the overlay is open replaces the list.
void LeaderboardOverlay::Show(std::vector<LeaderboardEntry> entries) {
    entries_ = std::move(entries);
    std::string listed;
    // The break goes in front of each row but the first, so the text has no empty line at its end.
    for (const std::string& row : Rows()) listed += (listed.empty() ? "" : "\n") + row;
    // The text is set before the object is activated, so the overlay does not appear with the rows
    // of an earlier call.
    if (ui::Text* text = rowsText_.Get()) text->SetText(listed);
    gameObject().SetActive(true);
    engine::Log::Info("Leaderboard\n" + listed);
}

void LeaderboardOverlay::Close() {
    // Closing a hidden overlay does nothing, so the log gets one line for each real close.
    if (!isOpen()) return;
    gameObject().SetActive(false);
    engine::Log::Info("Leaderboard closed");
}

std::vector<std::string> LeaderboardOverlay::Rows() const {
    if (entries_.empty()) return {"No scores yet"};
    std::vector<std::string> rows;
    // With 12 entries 10 rows are made, while entries_ still holds all 12; with 3 entries there
    // are 3 rows.
    const size_t shown = std::min(entries_.size(), kMaxRows);
    for (size_t i = 0; i < shown; ++i) {
        // The rank is just the position in the list, so two equal scores at the top are numbered 1
        // and 2.
        rows.push_back(std::to_string(i + 1) + ". " + entries_[i].playerName + " - " +
                       std::to_string(entries_[i].score));
    }
    return rows;
}

}  // namespace zb
