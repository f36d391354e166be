#include "scenes/GameScenes.h"

#include <algorithm>
#include <filesystem>

#include "engine/app/AppShell.h"
#include "engine/core/Runtime.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/HeadlessDemo.h"
#include "scenes/LevelArgument.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "scenes/templates/LevelTemplates.h"
#include "state/EstadoJuego.h"

namespace zb {

engine::AppIdentity GameIdentity() { return {.title = "Zimble Bombs", .name = "zimblebombs"}; }

std::vector<std::string> GameFlags() { return {"--demo", "--autoplay"}; }
std::vector<std::string> GameFlagsWithValue() { return {"--level", "--autoplay-world"}; }
std::string GameUsage() {
    return "  --demo                the headless demo: plays on its own and writes screenshots\n"
           "  --level W-L           opens the level scene on level L of world W\n"
           "  --autoplay            with --level W-L: the autoplay player solves the level (and, with a\n"
           "                        display, plays it in a window)\n"
           "  --autoplay-world W    the autoplay player solves every level of world W and prints a table\n";
}

LevelArgument FirstLevelToPlay(const EstadoJuego& state) {
    for (int32_t level = 1; state.GetLevel(1, level); ++level) {
        const bool won = std::any_of(state.levels.begin(), state.levels.end(), [level](const Level& l) {
            return l.numWorld == 1 && l.numLevel == level;
        });
        if (!won) return {1, level};
    }
    return {1, 1};
}

void RegisterGame(engine::Runtime& runtime) {
    // Before the game state reads the level files, so that broken ones are
    // left out of its levels.
    InstallLevelBuilder(runtime);
    RegisterSampleScene(runtime);
}

int RunGame(const engine::CommandLine& given) {
    engine::CommandLine cl = given;
    if (const std::optional<std::string> world = cl.Extra("--autoplay-world")) return RunAutoplayWorld(cl, *world);
    if (cl.HasExtra("--autoplay")) return RunAutoplayLevel(cl, cl.Extra("--level").value_or("1-1"));
    const bool demo = cl.HasExtra("--demo") || !engine::DisplayAvailable();
    if (demo && !engine::DisplayAvailable()) cl.headless = true;
    if (demo && cl.headless && !cl.HasExtra("--level")) return RunHeadlessDemo(cl);
    if (demo && cl.headless) {
        // The headless demo plays for a while and leaves screenshots behind.
        if (!cl.seconds && !cl.frames) cl.seconds = 8.f;
        if (cl.screenshots.empty()) {
            const std::filesystem::path dir = std::filesystem::absolute("out/demo");
            std::filesystem::create_directories(dir);
            for (float at : {1.f, 4.f, 7.5f}) {
                cl.screenshots.push_back({(dir / ("demo-" + std::to_string(static_cast<int>(at * 10)) + ".png")).string(), at});
            }
            std::printf("headless demo: screenshots go to %s\n", dir.string().c_str());
        }
    }
    const std::optional<std::string> level = cl.Extra("--level");
    engine::AppHooks hooks;
    hooks.setup = [level](engine::Runtime& rt) {
        RegisterGame(rt);
        rt.app().SetTargetFrameRate(60);
        EnsureLongLivedObjects(rt);
        EstadoJuego* state = EstadoJuego::estadoJuego();
        if (level) {
            if (const std::optional<LevelArgument> chosen = ParseLevelArgument(*level)) {
                if (state) {
                    state->actualWorld = chosen->world;
                    state->actualLevel = chosen->level;
                }
            } else {
                engine::Log::Error("--level wants WORLD-LEVEL (for example 1-3), not '" + *level + "'; playing 1-1");
            }
        } else if (state) {
            // Until the level-selection screen exists, the game opens on the
            // first level of the first world that has not been won yet.
            const LevelArgument next = FirstLevelToPlay(*state);
            state->actualWorld = next.world;
            state->actualLevel = next.level;
        }
        rt.scenes().LoadScene(kSampleSceneName);
    };
    return engine::RunApp(GameIdentity(), cl, hooks);
}

}  // namespace zb
