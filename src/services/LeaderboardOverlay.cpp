#include "services/LeaderboardOverlay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameLanguage.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "support/NumberText.h"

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

template <class Label = ui::Text>
Label& AddText(ui::RectTransform& rect, const char* font, int size, ui::Alignment alignment, Color color) {
    Label& text = rect.gameObject().AddComponent<Label>();
    text.SetFont(font);
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}

// A label in the game's language from the moment it is built.
void AddBilingual(ui::RectTransform& rect, const char* font, int size, ui::Alignment alignment, const char* spanish,
                  const char* english) {
    MultiLangText& text = AddText<MultiLangText>(rect, font, size, alignment, Color::White());
    text.SetText(spanish);
    text.englishText = english;
    rect.gameObject().AddComponent<MultiLangTextController>().UpdateMLTexts(spanish, english);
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
    AddBilingual(title, ui::Text::kBoldFont, 36, ui::Alignment::UpperCenter, "Clasificación", "Leaderboard");

    ui::RectTransform& rows = Element(runtime, "Rows", panel.gameObject(), {0.5f, 1.f},
                                      {kPanelSize.x - 80.f, kPanelSize.y - 200.f}, {0.f, -96.f});
    rowsText_.Reset(&AddText<MultiLangText>(rows, ui::Text::kRegularFont, 26, ui::Alignment::UpperLeft,
                                            Color::FromBytes(235, 235, 240)));
    // The rows' words and figures follow the game's language.
    rows.gameObject().AddComponent<MultiLangTextController>();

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
    AddBilingual(label, ui::Text::kBoldFont, 28, ui::Alignment::MiddleCenter, "Cerrar", "Close");
}

void LeaderboardOverlay::Show(std::vector<LeaderboardEntry> entries) {
    entries_ = std::move(entries);
    const auto listing = [this](bool english) {
        std::string listed;
        for (const std::string& row : RowsIn(english)) listed += (listed.empty() ? "" : "\n") + row;
        return listed;
    };
    const std::string listed = listing(GameInEnglish());
    if (ui::Text* text = rowsText_.Get()) {
        if (auto* bilingual = text->GetComponent<MultiLangTextController>())
            bilingual->UpdateMLTexts(listing(false), listing(true));
    }
    gameObject().SetActive(true);
    engine::Log::Info("Leaderboard\n" + listed);
}

void LeaderboardOverlay::Close() {
    if (!isOpen()) return;
    gameObject().SetActive(false);
    engine::Log::Info("Leaderboard closed");
}

std::vector<std::string> LeaderboardOverlay::Rows() const { return RowsIn(GameInEnglish()); }

std::vector<std::string> LeaderboardOverlay::RowsIn(bool english) const {
    if (entries_.empty()) return {english ? "No scores yet" : "Aún no hay puntuaciones"};
    std::vector<std::string> rows;
    const size_t shown = std::min(entries_.size(), kMaxRows);
    for (size_t i = 0; i < shown; ++i) {
        rows.push_back(std::to_string(i + 1) + ". " + entries_[i].playerName + " - " +
                       GroupedNumber(entries_[i].score, english));
    }
    return rows;
}

}  // namespace zb
