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

std::vector<std::string> GameFlags() { return {"--demo", "--autoplay", "--reward-demo", "--verify-tapes"}; }
std::vector<std::string> GameFlagsWithValue() {
    return {"--level",  "--level-selection", "--autoplay-world", "--difficulty-world", "--trials", "--csv",
            "--copies", "--web-server",      "--web-ca",         "--record",           "--replay", "--ground-left",
            "--daily-level", "--days",           "--out"};
}
std::string GameUsage() {
    return "  --demo                the headless demo (level 1-6, or the one given with --level): the\n"
           "                        autoplay player solves it and it writes screenshots\n"
           "  --level W-L           opens the level scene on level L of world W\n"
           "  --level-selection W   opens the level selection: on its worlds (W 0) or on the levels of world W\n"
           "  --autoplay            with --level W-L: the autoplay player solves the level (and, with a\n"
           "                        display, plays it in a window)\n"
           "  --autoplay-world W    the autoplay player solves every level of world W and prints a table\n"
           "  --difficulty-world W  per level of world W: the expert's best result and the win rates of a\n"
           "                        casual player and a novice over seeded trials (--trials N, default\n"
           "                        100; --csv FILE also writes the figures for the chart)\n"
           "  --daily-level DATE    makes, proves and rates the daily level of DATE (YYYY-MM-DD or today);\n"
           "                        --out FILE writes its document, --days N makes N days in a row\n"
           "                        (--csv FILE: their figures)\n"
           "  --copies N            the autoplay tries N candidates at once (default: one per\n"
           "                        processor, at most 8); the results do not depend on it\n"
           "  --record FILE         with --level W-L: plays the level and writes a replay of it to FILE\n"
           "                        (with --autoplay: the autoplay player's solution)\n"
           "  --replay FILE         plays a recorded replay back to the same result\n"
           "  --ground-left FILE    with --replay: writes what is left of the ground at the end to a PNG\n"
           "  --reward-demo         taps the extra-bomb button, watches the advertisement and gets the\n"
           "                        bomb (screenshots in out/demo; --level W-L picks the level)\n"
           "  --verify-tapes        a verifier of the online leaderboard: replays each tape file named on\n"
           "                        standard input headless and writes what it reached as a JSON line\n"
           "  --web-server URL      asks another maker's server (https://host:port), e.g. a local zb_maker_server\n"
           "  --web-ca FILE         with --web-server: the certificate file to trust for it\n";
}

namespace {

// "0" to "99": the world whose levels the level selection opens on (0: none).
std::optional<int32_t> LevelSelectionWorld(const std::string& text) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(text);
}

}  // namespace

std::string RefusedOptions(const engine::CommandLine& cl, bool displayAvailable) {
    const bool autoplay = cl.HasExtra("--autoplay") || cl.HasExtra("--autoplay-world") ||
                          cl.HasExtra("--difficulty-world") || cl.HasExtra("--daily-level");
    if (cl.HasExtra("--demo")) {
        if (autoplay) return "--demo cannot be combined with --autoplay, --autoplay-world or --difficulty-world";
        // The demo times its own run, takes its own screenshots and plays in
        // a scratch data folder.
        const std::pair<const char*, bool> ownOptions[] = {
            {"--frames", cl.frames.has_value()},
            {"--seconds", cl.seconds.has_value()},
            {"--screenshot", !cl.screenshots.empty()},
            {"--data-dir", !cl.dataDir.empty()},
        };
        for (const auto& [option, given] : ownOptions) {
            if (given) return std::string("--demo runs and captures on its own: ") + option + " cannot be used with it";
        }
    }
    if (const std::optional<std::string> level = cl.Extra("--level")) {
        if (!ParseLevelArgument(*level)) return "--level wants WORLD-LEVEL (for example 1-3), not '" + *level + "'";
    }
    if (cl.HasExtra("--autoplay-world") && cl.HasExtra("--level"))
        return "--autoplay-world plays a whole world: drop --level";
    if (cl.HasExtra("--difficulty-world") && cl.HasExtra("--level"))
        return "--difficulty-world measures a whole world: drop --level";
    if (cl.HasExtra("--web-ca") && !cl.HasExtra("--web-server")) {
        return "--web-ca names the certificate of the --web-server; give both";
    }
    if (const std::optional<std::string> world = cl.Extra("--level-selection")) {
        if (!LevelSelectionWorld(*world))
            return "--level-selection wants a world number (0 for the worlds panel), not '" + *world + "'";
        if (cl.HasExtra("--level") || autoplay || cl.HasExtra("--demo"))
            return "--level-selection opens a scene of its own: drop --level, --autoplay and --demo";
    }
    const bool headless = cl.headless || !displayAvailable;
    // The autoplay, the difficulty table, the demos and a replay end on their own.
    const bool endsOnItsOwn = autoplay || cl.HasExtra("--difficulty-world") || cl.HasExtra("--demo") ||
                              cl.HasExtra("--replay") || cl.HasExtra("--reward-demo") ||
                              cl.HasExtra("--verify-tapes");
    if (headless && !endsOnItsOwn && !cl.frames && !cl.seconds) {
        return displayAvailable ? "--headless needs --frames N or --seconds S (or --demo for the headless demo)"
                                : "there is no display: give --frames N or --seconds S to run headless, or --demo for "
                                  "the headless demo";
    }
    return {};
}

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

int RunGame(const engine::CommandLine& cl) {
    if (const std::string refused = RefusedOptions(cl, engine::DisplayAvailable()); !refused.empty()) {
        std::fprintf(stderr, "zimblebombs: %s\n", refused.c_str());
        return 2;
    }
    const std::optional<std::string> webServer = cl.Extra("--web-server");
    std::string webCa = cl.Extra("--web-ca").value_or("");
    if (!webCa.empty()) webCa = std::filesystem::absolute(webCa).string();
    if (const std::optional<std::string> world = cl.Extra("--autoplay-world")) return RunAutoplayWorld(cl, *world);
    if (const std::optional<std::string> world = cl.Extra("--difficulty-world")) return RunDifficultyWorld(cl, *world);
    if (const std::optional<std::string> date = cl.Extra("--daily-level")) return RunDailyLevel(cl, *date);
    if (cl.HasExtra("--autoplay")) return RunAutoplayLevel(cl, cl.Extra("--level").value_or("1-1"));
    if (const std::optional<std::string> tape = cl.Extra("--replay")) return RunReplay(cl, *tape);
    if (const std::optional<std::string> tape = cl.Extra("--record")) return RunRecordedLevel(cl, *tape);
    if (cl.HasExtra("--verify-tapes")) return RunTapeVerifier(cl);
    if (cl.HasExtra("--reward-demo")) return RunRewardDemo(cl);
    if (cl.HasExtra("--demo")) return RunHeadlessDemo(cl);

    const std::optional<LevelArgument> level =
        cl.Extra("--level") ? ParseLevelArgument(*cl.Extra("--level")) : std::optional<LevelArgument>{};
    engine::AppHooks hooks;
    // Every level played is recorded and must replay the same: fixed frame
    // times, paced to real time in a window.
    hooks.options = [](engine::RuntimeOptions& options) {
        options.deterministic = true;
        options.paceToRealTime = !options.headless;
    };
    const std::optional<int32_t> selectionWorld =
        cl.Extra("--level-selection") ? LevelSelectionWorld(*cl.Extra("--level-selection")) : std::optional<int32_t>{};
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
