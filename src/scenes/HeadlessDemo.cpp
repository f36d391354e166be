#include "scenes/HeadlessDemo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"

namespace zb {

namespace {

// Real seconds after the level's end when the end panel has finished
// counting up and lighting its stars.
constexpr double kPanelShotDelay = 10.0;

}  // namespace

int RunHeadlessDemo(const GameOptions& given) {
    engine::CommandLine cl = given.app;
    cl.headless = true;
    cl.seconds.reset();
    cl.frames.reset();
    cl.screenshots.clear();
    const LevelArgument chosen = given.level.value_or(LevelArgument{kDemoWorld, kDemoLevel});

    const std::filesystem::path dir = std::filesystem::absolute("out/demo");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::printf("headless demo: the autoplay player solves level %d-%d...\n", chosen.world, chosen.level);
    std::fflush(stdout);

    const AutoplaySettings settings = AutoplaySettingsFrom(given);
    const auto start = std::chrono::steady_clock::now();
    const LevelReport report = AutoplayPlayer(OpenLevel, settings).Solve(chosen.world, chosen.level);
    const double solveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless demo: solved in %.1f s (%d replays): %s\n", solveSeconds, report.replays,
                Summary(report).c_str());

    // The same start as the replays: their seed and an empty data folder.
    const ScratchFolder data;
    cl.seed = settings.replay.seed;
    cl.dataDir = data.path().string();
    ShotPlayer player(report.shots);
    std::vector<std::string> written;
    bool aimingTaken = false;
    int blasts = 0;
    std::optional<double> endedAt;
    engine::Runtime* running = nullptr;
    auto save = [&](const std::string& name) {
        engine::Display* display = running ? running->display() : nullptr;
        const std::string path = (dir / name).string();
        if (display && display->SaveFrame(path)) {
            if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
        } else {
            engine::Log::Error("screenshot not written: " + path);
        }
    };
    // The aiming of the first shot and the blast of the first shot that
    // destroys the most (the demo shows the second blast when there is one:
    // the ground is already marked by the first).
    player.onMoment = [&](ShotMoment moment) {
        if (moment == ShotMoment::Aiming && !aimingTaken) {
            aimingTaken = true;
            save("demo-aiming.png");
        } else if (moment == ShotMoment::Blast) {
            ++blasts;
            if (blasts <= 2) save("demo-blast.png");
        }
    };
    engine::AppHooks hooks;
    hooks.setup = [&](engine::Runtime& runtime) {
        running = &runtime;
        OpenLevel(runtime, report.world, report.level);
    };
    hooks.afterFrame = [&](engine::Runtime& runtime) {
        player.AfterFrame(runtime);
        if (player.finished() && !endedAt) endedAt = runtime.time().unscaledTime;
        if (endedAt && runtime.time().unscaledTime - *endedAt >= kPanelShotDelay) {
            save(report.won() ? "demo-success.png" : "demo-end.png");
            return false;
        }
        return true;
    };
    engine::RunApp(GameIdentity(), cl, hooks);

    std::printf("headless demo: level %d-%d played: %d %% after %d of %d bombs, %d %s\n", report.world, report.level,
                player.percent(), player.shotsFired(), player.levelBombs(), StarsReached(player.percent()),
                StarsReached(player.percent()) == 1 ? "star" : "stars");
    std::printf("headless demo: screenshots in %s\n", dir.string().c_str());
    for (const std::string& path : written) std::printf("  %s\n", path.c_str());
    return 0;
}

}  // namespace zb
