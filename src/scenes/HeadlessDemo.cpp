#include "scenes/HeadlessDemo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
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
#include "scenes/CommandRun.h"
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

    // What the run's hooks share; the player's moments reach it through the
    // pointer to its owner.
    struct Demo {
        Demo(const LevelReport& found, std::filesystem::path folder)
            : report(found), dir(std::move(folder)), player(found.shots) {}
        LevelReport report;
        std::filesystem::path dir;
        // The same start as the replays: their seed and an empty data folder.
        ScratchFolder data;
        ShotPlayer player;
        std::vector<std::string> written;
        bool aimingTaken = false;
        int blasts = 0;
        std::optional<double> endedAt;
        engine::Runtime* running = nullptr;  // while the run's frames go on

        void Save(const std::string& name) {
            engine::Display* display = running ? running->display() : nullptr;
            const std::string path = (dir / name).string();
            if (display && display->SaveFrame(path)) {
                if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
            } else {
                engine::Log::Error("screenshot not written: " + path);
            }
        }
    };
    const auto demo = std::make_shared<Demo>(report, dir);
    cl.seed = settings.replay.seed;
    cl.dataDir = demo->data.path().string();
    // The aiming of the first shot and the blast of the first shot that
    // destroys the most (the demo shows the second blast when there is one:
    // the ground is already marked by the first).
    demo->player.onMoment = [owner = demo.get()](ShotMoment moment) {
        if (moment == ShotMoment::Aiming && !owner->aimingTaken) {
            owner->aimingTaken = true;
            owner->Save("demo-aiming.png");
        } else if (moment == ShotMoment::Blast) {
            ++owner->blasts;
            if (owner->blasts <= 2) owner->Save("demo-blast.png");
        }
    };
    CommandRun run;
    run.commandLine = cl;
    run.hooks.setup = [demo](engine::Runtime& runtime) {
        demo->running = &runtime;
        OpenLevel(runtime, demo->report.world, demo->report.level);
    };
    run.hooks.afterFrame = [demo](engine::Runtime& runtime) {
        Demo& d = *demo;
        d.player.AfterFrame(runtime);
        if (d.player.finished() && !d.endedAt) d.endedAt = runtime.time().unscaledTime;
        if (d.endedAt && runtime.time().unscaledTime - *d.endedAt >= kPanelShotDelay) {
            d.Save(d.report.won() ? "demo-success.png" : "demo-end.png");
            return false;
        }
        return true;
    };
    run.hooks.finished = [demo](int) {
        Demo& d = *demo;
        d.running = nullptr;
        const int percent = d.player.percent();
        std::printf("headless demo: level %d-%d played: %d %% after %d of %d bombs, %d %s\n", d.report.world,
                    d.report.level, percent, d.player.shotsFired(), d.player.levelBombs(), StarsReached(percent),
                    StarsReached(percent) == 1 ? "star" : "stars");
        std::printf("headless demo: screenshots in %s\n", d.dir.string().c_str());
        for (const std::string& path : d.written) std::printf("  %s\n", path.c_str());
        std::fflush(stdout);
        return 0;
    };
    return run.Run();
}

}  // namespace zb
