#include "scenes/GameScenes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "engine/app/AppShell.h"
#include "engine/core/Runtime.h"
#include "frontend/QuitConfirmation.h"
#include "level/GameController.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/DailyCommands.h"
#include "scenes/HeadlessDemo.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelArgument.h"
#include "scenes/LevelRunTape.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/ReplayCommands.h"
#include "scenes/RewardDemo.h"
#include "scenes/SampleScene.h"
#include "scenes/TapeVerifier.h"
#include "scenes/templates/LevelTemplates.h"
#include "services/GameServices.h"
#include "services/MakerWebServer.h"
#include "state/EstadoJuego.h"
#include "support/SceneNames.h"

namespace zb {

engine::AppIdentity GameIdentity() { return {.title = "Zimble Bombs", .name = "zimblebombs"}; }

void RecordLevelsForTheLeaderboard(engine::Runtime& runtime) {
    LevelRunTape::Of(runtime).RecordEveryLevel();
    engine::Runtime* const rt = &runtime;
    GameServices::Of(runtime).SetScoreProofSource([rt] { return LevelRunTape::Of(*rt).ProofOfCurrentRun(); });
}

void RegisterGame(engine::Runtime& runtime) {
    // Before the game state reads the level files, so that broken ones are
    // left out of its levels.
    InstallLevelBuilder(runtime);
    RegisterSampleScene(runtime);
    RegisterHomeScene(runtime);
    RegisterLevelSelectionScene(runtime);
}

int RunGame(const GameOptions& options) {
    const engine::CommandLine& cl = options.app;
    const std::optional<std::string>& webServer = options.webServer;
    const std::string& webCa = options.webCa;
    if (options.autoplayWorld) return RunAutoplayWorld(options);
    if (options.difficultyWorld) return RunDifficultyWorld(options);
    if (options.dailyLevel) return RunDailyLevel(options);
    if (options.autoplay) return RunAutoplayLevel(options);
    if (options.replay) return RunReplay(options, *options.replay);
    if (options.record) return RunRecordedLevel(options, *options.record);
    if (options.verifyTapes) return RunTapeVerifier(cl);
    if (options.rewardDemo) return RunRewardDemo(options);
    if (options.demo) return RunHeadlessDemo(options);

    const std::optional<LevelArgument>& level = options.level;
    engine::AppHooks hooks;
    // Every level played is recorded and must replay the same: fixed frame
    // times, paced to real time in a window.
    hooks.options = [](engine::RuntimeOptions& options) {
        options.deterministic = true;
        options.paceToRealTime = !options.headless;
    };
    const std::optional<int32_t>& selectionWorld = options.levelSelection;
    hooks.setup = [level, selectionWorld, webServer, webCa](engine::Runtime& rt) {
        RegisterGame(rt);
        RecordLevelsForTheLeaderboard(rt);
        if (webServer) MakerWebServer::Of(rt).UseServer(*webServer, webCa);
        rt.app().SetTargetFrameRate(60);
        TreatWindowCloseAsQuit(rt);
        EnsureLongLivedObjects(rt);
        EstadoJuego* state = EstadoJuego::estadoJuego();
        if (level && state) {
            state->ChooseLevel(level->world, level->level);
            rt.scenes().LoadScene(scene_names::kLevel);
            return;
        }
        if (selectionWorld && state) {
            rt.scenes().LoadScene(scene_names::kLevelSelection);
            state->ChooseWorld(*selectionWorld);
            if (*selectionWorld > 0) StartOnLevelsPanel(rt);
            return;
        }
        rt.scenes().LoadScene(scene_names::kHome);
    };
    // A level asked for by name that cannot be played ends the run at once,
    // with the reason and a failed exit status, so a script sees it.
    // Shared, not a reference to this frame: in a browser the frame loop
    // outlives this call's stack.
    const auto unplayable = std::make_shared<std::optional<std::string>>();
    if (level) {
        hooks.afterFrame = [unplayable](engine::Runtime&) {
            const GameController* controller = GameController::instance();
            if (controller && controller->unplayableReason()) *unplayable = controller->unplayableReason();
            return !unplayable->has_value();
        };
    }
    const int code = engine::RunApp(GameIdentity(), cl, hooks);
    if (*unplayable) {
        std::fprintf(stderr, "zimblebombs: %s\n", (*unplayable)->c_str());
        return 1;
    }
    return code;
}

}  // namespace zb
