#include "services/LeaderboardOverlay.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/DisplayName.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "support/NumberText.h"
#include "support/PlayerPreferences.h"
#include "support/UiBuilder.h"

namespace zb {

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Vec2 kPanelSize{900.f, 600.f};
constexpr Vec2 kCloseSize{220.f, 72.f};
// The game's own panels and buttons, and the colours of its cards.
constexpr const char* kPanelArt = "art/panel.png";
constexpr const char* kButtonArt = "art/button_wide.png";
constexpr float kArtPixelsPerUnit = 100.f;
using namespace anchors;
using ui_colours::kDim;
using ui_colours::kInk;
constexpr Color kProblemInk{0.75f, 0.15f, 0.1f, 1.f};
constexpr Vec2 kFieldSize{420.f, 60.f};
constexpr size_t kTopRows = 10;

std::string Text2(bool english, const char* spanish, const char* inEnglish) { return english ? inEnglish : spanish; }

std::string Row(const BoardRow& row, bool english) {
    return std::to_string(row.rank) + ". " + row.name + " - " + GroupedNumber(row.total, english) +
           (row.isPlayer ? "  <" : "");
}

// A picture of the game's art on `rect` (a plain colour when it is missing).
ui::Image& Picture(engine::Runtime& runtime, ui::RectTransform& rect, const char* art, Color fallback) {
    ui::Image& image = rect.gameObject().AddComponent<ui::Image>();
    std::optional<engine::Image> picture = engine::Image::OpenPicture(runtime.resources().PathOf(art));
    if (picture) {
        image.SetSprite(engine::Sprite::Create(std::make_shared<engine::Image>(std::move(*picture)), kArtPixelsPerUnit));
    } else {
        image.SetColor(fallback);
    }
    return image;
}

// Shows `spanish` or `english` on `label`, whichever the game speaks.
void SetPair(ui::Text* label, const std::string& spanish, const std::string& english) {
    if (!label) return;
    if (auto* bilingual = label->GetComponent<MultiLangTextController>()) {
        bilingual->UpdateMLTexts(spanish, english);
    } else {
        label->SetText(english);
    }
}

std::string Joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
    std::string text;
    for (auto it = from; it != to; ++it) text += (text.empty() ? "" : "\n") + *it;
    return text;
}

}  // namespace

void LeaderboardOverlay::Awake() {
    engine::Runtime& runtime = this->runtime();
    const engine::Runtime::BuildScope scope(runtime);
    UiBuilder ui(runtime);
    ui.Overlay(gameObject(), kSortingOrder, kDim);

    ui::RectTransform& panel = ui.Rect("Panel", gameObject(), Place::At(kCentre, {}, kPanelSize));
    Picture(runtime, panel, kPanelArt, Color::FromBytes(255, 244, 214));

    titleText_.Reset(&ui.Bilingual("Title", panel.gameObject(),
                                   Place::PinnedAt(kTop, {0.f, -50.f}, {kPanelSize.x - 80.f, 60.f}), "Clasificación",
                                   "Leaderboard", 40, ui::Alignment::UpperCenter, kInk));

    // The top ten on the left, the player's place on the right.
    const Vec2 columnSize{(kPanelSize.x - 120.f) / 2.f, kPanelSize.y - 230.f};
    rowsText_.Reset(&ui.Bilingual("Rows", panel.gameObject(), Place::PinnedAt({0.25f, 1.f}, {20.f, -110.f}, columnSize),
                                  "", "", 24, ui::Alignment::UpperLeft, kInk, false));
    sideText_.Reset(&ui.Bilingual("Place", panel.gameObject(),
                                  Place::PinnedAt({0.75f, 1.f}, {-20.f, -110.f}, columnSize), "", "", 24,
                                  ui::Alignment::UpperLeft, kInk, false));

    ui::RectTransform& close =
        ui.Rect("CloseButton", panel.gameObject(), Place::PinnedAt(kBottom, {0.f, 50.f}, kCloseSize));
    Picture(runtime, close, kButtonArt, Color::FromBytes(236, 120, 52));
    ui::Button& button = close.gameObject().AddComponent<ui::Button>();
    const engine::Ref<LeaderboardOverlay> self(this);
    button.onClick.AddListener([self] {
        if (LeaderboardOverlay* overlay = self.Get()) overlay->Close();
    });
    closeButton_.Reset(&button);
    closeLabel_.Reset(&ui.Bilingual("Label", close.gameObject(), Place::Fill(), "Cerrar", "Close", 30));

    // The name form, over the rows while it is open.
    engine::GameObject& form =
        ui.Rect("NameForm", panel.gameObject(), Place::At(kCentre, {0.f, 10.f}, {kPanelSize.x - 120.f, 300.f}))
            .gameObject();
    nameForm_.Reset(&form);
    namePrompt_.Reset(&ui.Bilingual("Prompt", form, Place::PinnedAt(kTop, {0.f, -10.f}, {kPanelSize.x - 80.f, 70.f}),
                                    "", "", 24, ui::Alignment::UpperCenter, kInk, false));
    engine::GameObject& field =
        ui.Picture("NameField", form, Place::At(kCentre, {0.f, 20.f}, kFieldSize), "", Color::White()).gameObject();
    ui::Text& typedText = ui.Label("Text", field, Place::Fill(), "", 28, ui::Alignment::MiddleCenter,
                                   Color::FromBytes(34, 40, 58), false);
    ui::InputField& input = field.AddComponent<ui::InputField>();
    input.characterLimit = kMaxDisplayNameLength;
    input.SetTextComponent(&typedText);
    nameField_.Reset(&input);
    nameProblem_.Reset(&ui.Bilingual("Problem", form, Place::At(kCentre, {0.f, -40.f}, {kPanelSize.x - 80.f, 60.f}), "",
                                     "", 22, ui::Alignment::UpperCenter, kProblemInk, false));
    ui::RectTransform& ok = ui.Rect("OkButton", form, Place::PinnedAt(kBottom, {}, {180.f, 72.f}));
    Picture(runtime, ok, kButtonArt, Color::FromBytes(92, 184, 92));
    ui::Button& okButton = ok.gameObject().AddComponent<ui::Button>();
    okButton.onClick.AddListener([self] {
        if (LeaderboardOverlay* overlay = self.Get()) overlay->ConfirmName();
    });
    okButton_.Reset(&okButton);
    ui.Bilingual("Label", ok.gameObject(), Place::Fill(), "Aceptar", "OK", 28);
    form.SetActive(false);
}

bool LeaderboardOverlay::English() const {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    return !preferences || preferences->DisplayLanguage() != PlayerPreferences::kSpanish;
}

void LeaderboardOverlay::ShowRows(const Listing& spanish, const Listing& english, size_t leftRows) {
    const auto split = [leftRows](const std::vector<std::string>& rows) {
        return rows.begin() + static_cast<std::ptrdiff_t>(std::min(leftRows, rows.size()));
    };
    SetPair(titleText_.Get(), spanish.title, english.title);
    SetPair(rowsText_.Get(), Joined(spanish.rows.begin(), split(spanish.rows)),
            Joined(english.rows.begin(), split(english.rows)));
    SetPair(sideText_.Get(), Joined(split(spanish.rows), spanish.rows.end()),
            Joined(split(english.rows), english.rows.end()));
    SetPair(closeLabel_.Get(), "Cerrar", "Close");
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(false);
    gameObject().SetActive(true);
    engine::Log::Info(english.title + "\n" + Joined(english.rows.begin(), english.rows.end()));
}

LeaderboardOverlay::BoardColumns LeaderboardOverlay::BoardRows(const GlobalBoard& board, int64_t ownBest,
                                                                bool loading, bool english) {
    BoardColumns columns;
    std::vector<std::string>& top = columns.top;
    std::vector<std::string>& place = columns.place;
    if (board.offline || !board.fetched) {
        place.push_back(Text2(english, "Sin conexión: la última clasificación recibida.",
                              "Offline: the last board fetched."));
        place.push_back(Text2(english, "Tu mejor total: ", "Your best total: ") + GroupedNumber(ownBest, english));
    } else if (loading) {
        place.push_back(Text2(english, "Actualizando...", "Updating..."));
    }
    if (!board.fetched) return columns;
    if (board.top.empty()) top.push_back(Text2(english, "Aún no hay puntuaciones", "No scores yet"));
    const size_t shown = std::min(board.top.size(), kTopRows);
    for (size_t i = 0; i < shown; ++i) top.push_back(Row(board.top[i], english));
    // The neighbours the top ten does not already show.
    for (const BoardRow& row : board.around)
        if (row.rank > static_cast<int64_t>(shown)) place.push_back(Row(row, english));
    if (board.playerRank > 0) {
        place.push_back(Text2(english, "Tu puesto: ", "Your rank: ") + GroupedNumber(board.playerRank, english) + " / " +
                        GroupedNumber(board.players, english));
    } else {
        place.push_back(Text2(english, "Aún no tienes una puntuación verificada.",
                              "You have no verified score yet."));
    }
    for (const PendingScore& p : board.pending) {
        place.push_back(Text2(english, "Pendiente de verificar: nivel ", "Waiting for verification: level ") +
                        std::to_string(p.world) + "-" + std::to_string(p.level) + ", " + GroupedNumber(p.score, english));
    }
    return columns;
}

void LeaderboardOverlay::ShowBoard(const GlobalBoard& board, int64_t ownBest, bool loading) {
    auto listing = [&](bool english) {
        BoardColumns columns = BoardRows(board, ownBest, loading, english);
        const std::string title = board.day.empty() ? Text2(english, "Clasificación mundial", "World leaderboard")
                                                    : Text2(english, "Reto diario ", "Daily challenge ") + board.day;
        Listing out{title, std::move(columns.top)};
        out.rows.insert(out.rows.end(), columns.place.begin(), columns.place.end());
        return out;
    };
    const size_t leftRows = BoardRows(board, ownBest, loading, false).top.size();
    ShowRows(listing(false), listing(true), leftRows);
}

void LeaderboardOverlay::AskForName(const std::string& suggestion, std::function<void(const std::string&)> onName) {
    onName_ = std::move(onName);
    SetPair(titleText_.Get(), "Tu nombre", "Your name");
    SetPair(rowsText_.Get(), "", "");
    SetPair(sideText_.Get(), "", "");
    SetPair(closeLabel_.Get(), "Cerrar", "Close");
    SetPair(namePrompt_.Get(), "Elige el nombre que verán los demás jugadores (3 a 16 caracteres).",
            "Pick the name other players will see (3 to 16 characters).");
    SetPair(nameProblem_.Get(), "", "");
    if (ui::InputField* field = nameField_.Get()) field->SetText(DisplayNameProblem(suggestion) ? "" : suggestion);
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(true);
    gameObject().SetActive(true);
}

void LeaderboardOverlay::ConfirmName() {
    const ui::InputField* field = nameField_.Get();
    if (!field || !askingForName()) return;
    const std::string name = field->text();
    if (const std::optional<NameProblem> problem = DisplayNameProblem(name)) {
        SetPair(nameProblem_.Get(), problem->spanish, problem->english);
        return;
    }
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(false);
    if (const auto onName = std::move(onName_)) onName(name);
}

void LeaderboardOverlay::Show(std::vector<LeaderboardEntry> entries) {
    entries_ = std::move(entries);
    ShowRows({"Clasificación", RowsIn(false)}, {"Leaderboard", RowsIn(true)}, kMaxRows);
}

void LeaderboardOverlay::Close() {
    if (!isOpen()) return;
    gameObject().SetActive(false);
    engine::Log::Info("Leaderboard closed");
}

std::vector<std::string> LeaderboardOverlay::Rows() const { return RowsIn(English()); }

std::vector<std::string> LeaderboardOverlay::RowsIn(bool english) const {
    if (entries_.empty()) return {Text2(english, "Aún no hay puntuaciones", "No scores yet")};
    std::vector<std::string> rows;
    const size_t shown = std::min(entries_.size(), kMaxRows);
    for (size_t i = 0; i < shown; ++i) {
        rows.push_back(std::to_string(i + 1) + ". " + entries_[i].playerName + " - " +
                       GroupedNumber(entries_[i].score, english));
    }
    return rows;
}

}  // namespace zb
