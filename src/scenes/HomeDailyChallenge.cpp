/*
 * Builds the two daily buttons, the challenge and the board below it, and joins both to one
 * DailyChallengeController that sits on the challenge button. The controller is handed the status
 * text and a callback for opening a level. That callback places the document's level in the
 * running game, chooses it for its date and loads the level scene.
 */
#include "scenes/HomeDailyChallenge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/DailyChallengeController.h"
#include "scenes/DailyLevelScene.h"
#include "state/EstadoJuego.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "support/SceneNames.h"
#include "support/UiBuilder.h"

namespace zb {

void BuildDailyChallenge(UiBuilder& ui, engine::GameObject& parent) {
    using namespace anchors;
    engine::Runtime& runtime = ui.runtime();
    engine::ui::Image& plate =
        ui.Picture("DailyChallengeButton", parent, Place::At(kTopLeft, {170.f, -200.f}, {300.f, 110.f}), "button_wide");
    engine::ui::Button& button = plate.gameObject().AddComponent<engine::ui::Button>();
    ui.Bilingual("Title", button.gameObject(), Place::At(kCentre, {0.f, 16.f}, {280.f, 46.f}), "Reto diario",
                 "Daily challenge", 30);
    // Blank in both languages at first; its text controller is passed to the daily controller
    // below.
    MultiLangText& status =
        ui.Bilingual("Status", button.gameObject(), Place::At(kCentre, {0.f, -24.f}, {280.f, 32.f}), "", "", 18);

    auto& controller = button.gameObject().AddComponent<DailyChallengeController>();
    controller.statusText.Reset(status.gameObject().GetComponent<MultiLangTextController>());
    controller.openLevel = [&runtime](const DailyDocument& level, const std::filesystem::path& folder) {
        EstadoJuego* state = EstadoJuego::estadoJuego();
        // Without a game state nothing is placed and the current scene stays.
        if (!state) return;
        // Placing comes first because it makes the state reload its templates, so the level is
        // among them when it is chosen.
        PlaceDailyLevel(runtime, folder, level.level, level.world);
        state->ChooseDailyLevel(level.world, level.date.Text());
        runtime.scenes().LoadScene(scene_names::kLevel);
    };
    // Both listeners keep this plain pointer, so the controller has to live as long as either
    // button can be clicked.
    DailyChallengeController* daily = &controller;
    button.onClick.AddListener([daily] { daily->ClickOnDailyChallenge(); });

    // The day's board, under the challenge.
    engine::ui::Image& boardPlate =
        ui.Picture("DayBoardButton", parent, Place::At(kTopLeft, {170.f, -282.f}, {300.f, 48.f}), "button_wide");
    engine::ui::Button& boardButton = boardPlate.gameObject().AddComponent<engine::ui::Button>();
    ui.Bilingual("Title", boardButton.gameObject(), Place::At(kCentre, {0.f, 0.f}, {280.f, 40.f}),
                 "Clasificación del día", "The day's board", 22);
    boardButton.onClick.AddListener([daily] { daily->ClickOnDayBoard(); });
}

}  // namespace zb
