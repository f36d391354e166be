/*
 * Builds the leaderboard screen once, in Awake(), and afterwards only changes its texts and
 * switches objects on and off. Show() and ShowBoard() turn their data into a Spanish and an
 * English list and pass both to ShowRows(), which fills the two columns and hides the name form;
 * AskForName() blanks the columns and shows the form instead. The form's active flag is what tells
 * the two modes apart. Awake() must have run before a text can appear, because the labels are
 * reached through references it sets, and unset ones are skipped.
 */
#include "services/LeaderboardOverlay.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "services/DisplayName.h"
#include "state/EstadoJuego.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "support/NumberText.h"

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
constexpr Color kDim{0.05f, 0.04f, 0.12f, 0.6f};
constexpr Color kInk{0.22f, 0.16f, 0.1f, 1.f};
constexpr Color kProblemInk{0.75f, 0.15f, 0.1f, 1.f};
constexpr Vec2 kFieldSize{420.f, 60.f};
// Caps the global board's top list; the stored scores have their own cap, kMaxRows.
constexpr size_t kTopRows = 10;
// The white button labels on the orange buttons: a near-solid dark stroke,
// so that the letters read against it (the orange alone is too light).
constexpr Color kButtonLabelEdge{0.12f, 0.1f, 0.2f, 0.92f};
constexpr float kButtonLabelEdgeReach = 2.f;

// Picks one language at once, for rows that are built separately per language. Fixed labels go
// through SetPair(), which hands over both texts.
std::string Text2(bool english, const char* spanish, const char* inEnglish) { return english ? inEnglish : spanish; }

// One line of the global board, such as "3. ana - " and the total; the player's own row ends in "
// <" so that it stands out in plain text.
std::string Row(const BoardRow& row, bool english) {
    return std::to_string(row.rank) + ". " + row.name + " - " + GroupedNumber(row.total, english) +
           (row.isPlayer ? "  <" : "");
}

ui::RectTransform& Element(engine::Runtime& runtime, const char* name, engine::GameObject& parent, Vec2 anchor,
                           Vec2 size, Vec2 position) {
    return ui::RectTransform::CreateAt(runtime, name, parent, anchor, size, position);
}

// A label in the game's language: a bilingual text that `SetPair` fills.
template <typename Label = MultiLangText>
ui::Text& AddText(ui::RectTransform& rect, const char* font, int size, ui::Alignment alignment, Color color) {
    ui::Text& text = rect.gameObject().AddComponent<Label>();
    // Only the bilingual label gets a controller. The name field's text is made as a plain
    // ui::Text, so no language pair is ever tied to what the player types.
    if constexpr (std::is_same_v<Label, MultiLangText>) rect.gameObject().AddComponent<MultiLangTextController>();
    text.SetFont(font);
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(color);
    // Labels take no pointer hits, so a press on a button's caption is left to the button under
    // it.
    text.SetRaycastTarget(false);
    return text;
}

// A white label on an orange button, edged so that it reads.
ui::Text& ButtonLabel(ui::RectTransform& rect, int size) {
    ui::Text& text = AddText(rect, ui::Text::kBoldFont, size, ui::Alignment::MiddleCenter, Color::White());
    auto& edge = rect.gameObject().AddComponent<ui::TextOutline>();
    edge.effectColor = kButtonLabelEdge;
    edge.effectDistance = {kButtonLabelEdgeReach, -kButtonLabelEdgeReach};
    return text;
}

// A picture of the game's art on `rect` (a plain colour when it is missing).
ui::Image& Picture(engine::Runtime& runtime, ui::RectTransform& rect, const char* art, Color fallback) {
    ui::Image& image = rect.gameObject().AddComponent<ui::Image>();
    std::optional<engine::Image> picture = engine::Image::OpenPicture(runtime.resources().PathOf(art));
    if (picture) {
        // The sprite shares ownership of the picture, which therefore outlives this function's
        // local copy. No colour is set in this case; the fallback is used only when the picture
        // did not open.
        image.SetSprite(engine::Sprite::Create(std::make_shared<engine::Image>(std::move(*picture)), kArtPixelsPerUnit));
    } else {
        image.SetColor(fallback);
    }
    return image;
}

// Shows `spanish` or `english` on `label`, whichever the game speaks.
void SetPair(ui::Text* label, const std::string& spanish, const std::string& english) {
    // Callers pass Ref::Get() straight in, so a label that is not there is ignored here and they
    // need no test of their own. A label without a controller can hold just one text and gets the
    // English one.
    if (!label) return;
    if (auto* bilingual = label->GetComponent<MultiLangTextController>()) {
        bilingual->UpdateMLTexts(spanish, english);
    } else {
        label->SetText(english);
    }
}

std::string Joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
    std::string text;
    // The line break goes before a row, and only once there is some text, so the result has no
    // break at its end. An empty range gives an empty text, which is how an unused column is
    // cleared.
    for (auto it = from; it != to; ++it) text += (text.empty() ? "" : "\n") + *it;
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
    shade.gameObject().AddComponent<ui::Image>().SetColor(kDim);

    ui::RectTransform& panel = Element(runtime, "Panel", gameObject(), {0.5f, 0.5f}, kPanelSize, {});
    Picture(runtime, panel, kPanelArt, Color::FromBytes(255, 244, 214));

    ui::RectTransform& title =
        Element(runtime, "Title", panel.gameObject(), {0.5f, 1.f}, {kPanelSize.x - 80.f, 60.f}, {0.f, -50.f});
    titleText_.Reset(&AddText(title, ui::Text::kBoldFont, 40, ui::Alignment::UpperCenter, kInk));
    SetPair(titleText_.Get(), "Clasificación", "Leaderboard");

    // The top ten on the left, the player's place on the right.
    const Vec2 columnSize{(kPanelSize.x - 120.f) / 2.f, kPanelSize.y - 230.f};
    // With a 900 by 600 panel, each column is (900 - 120) / 2 = 390 wide and 600 - 230 = 370 high.
    // The two have mirrored anchors and offsets, so a change to one needs the same change to the
    // other.
    ui::RectTransform& rows =
        Element(runtime, "Rows", panel.gameObject(), {0.25f, 1.f}, columnSize, {20.f, -110.f});
    rowsText_.Reset(&AddText(rows, ui::Text::kRegularFont, 24, ui::Alignment::UpperLeft, kInk));
    ui::RectTransform& side =
        Element(runtime, "Place", panel.gameObject(), {0.75f, 1.f}, columnSize, {-20.f, -110.f});
    sideText_.Reset(&AddText(side, ui::Text::kRegularFont, 24, ui::Alignment::UpperLeft, kInk));

    ui::RectTransform& close =
        Element(runtime, "CloseButton", panel.gameObject(), {0.5f, 0.f}, kCloseSize, {0.f, 50.f});
    Picture(runtime, close, kButtonArt, Color::FromBytes(236, 120, 52));
    ui::Button& button = close.gameObject().AddComponent<ui::Button>();
    // The listeners hold a reference that is looked up at each click instead of a bare `this`, so
    // a click that arrives when the overlay is gone does nothing. The OK button's listener further
    // down copies the same reference.
    const engine::Ref<LeaderboardOverlay> self(this);
    button.onClick.AddListener([self] {
        if (LeaderboardOverlay* overlay = self.Get()) overlay->Close();
    });
    closeButton_.Reset(&button);

    ui::RectTransform& label = ui::RectTransform::Create(runtime, "Label", &close.gameObject());
    label.Stretch();
    closeLabel_.Reset(&ButtonLabel(label, 30));
    SetPair(closeLabel_.Get(), "Cerrar", "Close");

    // The name form, over the rows while it is open.
    ui::RectTransform& form = Element(runtime, "NameForm", panel.gameObject(), {0.5f, 0.5f},
                                      {kPanelSize.x - 120.f, 300.f}, {0.f, 10.f});
    // Kept as the object itself, not as one of its components, because its active flag is the
    // state that askingForName() reads.
    nameForm_.Reset(&form.gameObject());
    ui::RectTransform& prompt =
        Element(runtime, "Prompt", form.gameObject(), {0.5f, 1.f}, {kPanelSize.x - 80.f, 70.f}, {0.f, -10.f});
    namePrompt_.Reset(&AddText(prompt, ui::Text::kRegularFont, 24, ui::Alignment::UpperCenter, kInk));
    ui::RectTransform& field = Element(runtime, "NameField", form.gameObject(), {0.5f, 0.5f}, kFieldSize, {0.f, 20.f});
    field.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(255, 255, 255));
    ui::RectTransform& typed = ui::RectTransform::Create(runtime, "Text", &field.gameObject());
    typed.Stretch();
    ui::Text& typedText = AddText<ui::Text>(typed, ui::Text::kRegularFont, 28, ui::Alignment::MiddleCenter, Color::FromBytes(34, 40, 58));
    ui::InputField& input = field.gameObject().AddComponent<ui::InputField>();
    // Bounds the length while typing. The other rules for a name, such as its least length, are
    // left to DisplayNameProblem() when OK is pressed.
    input.characterLimit = kMaxDisplayNameLength;
    input.SetTextComponent(&typedText);
    nameField_.Reset(&input);
    ui::RectTransform& problem =
        Element(runtime, "Problem", form.gameObject(), {0.5f, 0.5f}, {kPanelSize.x - 80.f, 60.f}, {0.f, -40.f});
    nameProblem_.Reset(
        &AddText(problem, ui::Text::kRegularFont, 22, ui::Alignment::UpperCenter, kProblemInk));
    ui::RectTransform& ok = Element(runtime, "OkButton", form.gameObject(), {0.5f, 0.f}, {180.f, 72.f}, {0.f, 0.f});
    Picture(runtime, ok, kButtonArt, Color::FromBytes(92, 184, 92));
    ui::Button& okButton = ok.gameObject().AddComponent<ui::Button>();
    okButton.onClick.AddListener([self] {
        if (LeaderboardOverlay* overlay = self.Get()) overlay->ConfirmName();
    });
    okButton_.Reset(&okButton);
    ui::RectTransform& okLabel = ui::RectTransform::Create(runtime, "Label", &ok.gameObject());
    okLabel.Stretch();
    SetPair(&ButtonLabel(okLabel, 28), "Aceptar", "OK");
    // The form starts hidden, after all of its parts are built and stored. AskForName() shows it;
    // ShowRows() and an accepted name hide it again.
    form.gameObject().SetActive(false);
}

bool LeaderboardOverlay::English() const {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    // English is also the answer while there is no game state; only a languageDetected of 0
    // selects Spanish.
    return !state || state->languageDetected != 0;
}

void LeaderboardOverlay::ShowRows(const Listing& spanish, const Listing& english, size_t leftRows) {
    // Finds where the left column ends in one list, never past the list's end: with leftRows 10
    // and 3 rows, all 3 go left and the right column is empty. It is called on each list
    // separately, because iterators of the Spanish rows cannot be used with the English ones.
    const auto split = [leftRows](const std::vector<std::string>& rows) {
        return rows.begin() + static_cast<std::ptrdiff_t>(std::min(leftRows, rows.size()));
    };
    SetPair(titleText_.Get(), spanish.title, english.title);
    SetPair(rowsText_.Get(), Joined(spanish.rows.begin(), split(spanish.rows)),
            Joined(english.rows.begin(), split(english.rows)));
    SetPair(sideText_.Get(), Joined(split(spanish.rows), spanish.rows.end()),
            Joined(split(english.rows), english.rows.end()));
    SetPair(closeLabel_.Get(), "Cerrar", "Close");
    // Any listing ends the name form, so a board that arrives while the player is typing takes the
    // form's place. The pending callback stays stored but cannot run, as ConfirmName() refuses to
    // act while the form is hidden.
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(false);
    gameObject().SetActive(true);
    // The log gets the English rows whatever the game's language is, with both columns in one
    // list.
    engine::Log::Info(english.title + "\n" + Joined(english.rows.begin(), english.rows.end()));
}

// Builds both columns from its arguments alone, in one language per call. The order of the right
// column is fixed: state of the connection, neighbours, rank, pending scores.
LeaderboardOverlay::BoardColumns LeaderboardOverlay::BoardRows(const GlobalBoard& board, int64_t ownBest,
                                                                bool loading, bool english) {
    BoardColumns columns;
    std::vector<std::string>& top = columns.top;
    std::vector<std::string>& place = columns.place;
    // A board that was never fetched counts as offline too. The offline note wins over the loading
    // one, so "Updating..." appears only over a board that was fetched and is online.
    if (board.offline || !board.fetched) {
        place.push_back(Text2(english, "Sin conexión: la última clasificación recibida.",
                              "Offline: the last board fetched."));
        place.push_back(Text2(english, "Tu mejor total: ", "Your best total: ") + GroupedNumber(ownBest, english));
    } else if (loading) {
        place.push_back(Text2(english, "Actualizando...", "Updating..."));
    }
    // Without a fetched board there are no ranks to show, so the left column stays empty and even
    // "No scores yet" is left out, which would claim something unknown.
    if (!board.fetched) return columns;
    if (board.top.empty()) top.push_back(Text2(english, "Aún no hay puntuaciones", "No scores yet"));
    // The neighbours are filtered by this count: with 10 rows shown, neighbours ranked 9 to 13 add
    // only 11, 12 and 13. With an empty top list it is 0, and every neighbour with a positive rank
    // is listed.
    const size_t shown = std::min(board.top.size(), kTopRows);
    for (size_t i = 0; i < shown; ++i) top.push_back(Row(board.top[i], english));
    // The neighbours the top ten does not already show.
    for (const BoardRow& row : board.around)
        if (row.rank > static_cast<int64_t>(shown)) place.push_back(Row(row, english));
    // A rank of 0 or less means that the player has no place on the board.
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
        Listing out{Text2(english, "Clasificación mundial", "World leaderboard"), std::move(columns.top)};
        // Both columns travel as one list, left rows first, and ShowRows() cuts it again at
        // leftRows.
        out.rows.insert(out.rows.end(), columns.place.begin(), columns.place.end());
        return out;
    };
    // Counting the Spanish rows is enough: the language changes the wording but not the number of
    // rows. A row added for one language only would break the cut in the other.
    const size_t leftRows = BoardRows(board, ownBest, loading, false).top.size();
    ShowRows(listing(false), listing(true), leftRows);
}

void LeaderboardOverlay::AskForName(const std::string& suggestion, std::function<void(const std::string&)> onName) {
    // Replaces the callback of an earlier request; only the latest one is called.
    onName_ = std::move(onName);
    SetPair(titleText_.Get(), "Tu nombre", "Your name");
    SetPair(rowsText_.Get(), "", "");
    SetPair(sideText_.Get(), "", "");
    SetPair(closeLabel_.Get(), "Cerrar", "Close");
    SetPair(namePrompt_.Get(), "Elige el nombre que verán los demás jugadores (3 a 16 caracteres).",
            "Pick the name other players will see (3 to 16 characters).");
    SetPair(nameProblem_.Get(), "", "");
    // A suggestion that would itself be refused is dropped, so the field starts empty and not with
    // a name that OK rejects.
    if (ui::InputField* field = nameField_.Get()) field->SetText(DisplayNameProblem(suggestion) ? "" : suggestion);
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(true);
    gameObject().SetActive(true);
}

void LeaderboardOverlay::ConfirmName() {
    const ui::InputField* field = nameField_.Get();
    // Guards against a call while the form is closed, so a name is not delivered twice by a
    // repeated press.
    if (!field || !askingForName()) return;
    const std::string name = field->text();
    if (const std::optional<NameProblem> problem = DisplayNameProblem(name)) {
        // A refused name leaves the form open and the callback in place, so the player can correct
        // it and press OK again.
        SetPair(nameProblem_.Get(), problem->spanish, problem->english);
        return;
    }
    if (engine::GameObject* form = nameForm_.Get()) form->SetActive(false);
    // The callback is moved out before it runs, so it may call AskForName() again: the new
    // callback goes into onName_ without replacing the one being executed.
    if (const auto onName = std::move(onName_)) onName(name);
}

void LeaderboardOverlay::Show(std::vector<LeaderboardEntry> entries) {
    entries_ = std::move(entries);
    // RowsIn() returns at most kMaxRows rows, so this cut puts them all on the left and clears the
    // right column.
    ShowRows({"Clasificación", RowsIn(false)}, {"Leaderboard", RowsIn(true)}, kMaxRows);
}

void LeaderboardOverlay::Close() {
    // Closing twice has no effect and logs nothing the second time.
    if (!isOpen()) return;
    gameObject().SetActive(false);
    engine::Log::Info("Leaderboard closed");
}

std::vector<std::string> LeaderboardOverlay::Rows() const { return RowsIn(English()); }

// Numbers the entries by position and does not sort them, so the caller must pass them best first.
// Equal scores still get different numbers.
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
