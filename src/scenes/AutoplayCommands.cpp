#include "scenes/AutoplayCommands.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "engine/app/AppShell.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "state/EstadoJuego.h"

namespace zb {

namespace {

// Real seconds the watched run goes on after the level has ended, so the
// end panel can be seen.
constexpr double kWatchAfterEnd = 6.0;
constexpr uint64_t kDefaultSeed = 12345;

std::string ShotList(const LevelReport& report) {
    std::string out;
    for (size_t i = 0; i < report.shots.size(); ++i) {
        if (i) out += ", ";
        out += Describe(report.shots[i]);
    }
    return out.empty() ? "none" : out;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void OpenLevel(engine::Runtime& runtime, int32_t world, int32_t level) {
    RegisterGame(runtime);
    EnsureLongLivedObjects(runtime);
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) {
        state->actualWorld = world;
        state->actualLevel = level;
    }
    runtime.scenes().LoadScene(kSampleSceneName);
}

AutoplaySettings AutoplaySettingsFrom(const engine::CommandLine& cl) {
    AutoplaySettings settings;
    settings.replay.seed = cl.seed.value_or(kDefaultSeed);
    settings.replay.assetRoot = cl.assetRoot;
    return settings;
}

int32_t CountLevels(const engine::CommandLine& cl, int32_t world) {
    engine::RuntimeOptions options;
    options.headless = true;
    options.assetRoot = cl.assetRoot;
    options.echoLog = false;
    const ScratchFolder data;
    options.dataFolder = data.path();
    engine::Runtime probe(options);
    int32_t count = 0;
    while (probe.resources().Exists("Levels/Level-" + std::to_string(world) + "-" + std::to_string(count + 1) + ".json")) {
        ++count;
    }
    return count;
}

int WatchAutoplay(const engine::CommandLine& given, const LevelReport& report, uint64_t seed) {
    engine::CommandLine cl = given;
    const ScratchFolder data;
    cl.seed = seed;
    cl.dataDir = data.path().string();
    ShotPlayer player(report.shots);
    std::optional<double> endedAt;
    engine::AppHooks hooks;
    hooks.setup = [&](engine::Runtime& runtime) {
        OpenLevel(runtime, report.world, report.level);
        runtime.app().SetTargetFrameRate(60);
    };
    hooks.afterFrame = [&](engine::Runtime& runtime) {
        player.AfterFrame(runtime);
        if (player.finished() && !endedAt) endedAt = runtime.time().unscaledTime;
        return !endedAt || runtime.time().unscaledTime - *endedAt < kWatchAfterEnd;
    };
    const int code = engine::RunApp(GameIdentity(), cl, hooks);
    std::printf("watched: %d %% after %d shots\n", player.percent(), player.shotsFired());
    return code;
}

int RunAutoplayLevel(const engine::CommandLine& cl, const std::string& levelText) {
    const std::optional<LevelArgument> chosen = ParseLevelArgument(levelText);
    if (!chosen) {
        std::fprintf(stderr, "%s: --level wants WORLD-LEVEL (for example 1-3), not '%s'\n", GameIdentity().name.c_str(),
                     levelText.c_str());
        return 2;
    }
    const AutoplaySettings settings = AutoplaySettingsFrom(cl);
    const AutoplayPlayer player(OpenLevel, settings);
    const auto start = std::chrono::steady_clock::now();
    const LevelReport report = player.Solve(chosen->world, chosen->level);
    std::printf("autoplay %s\n  shots: %s\n  %d replays, %.1f s\n", Summary(report).c_str(), ShotList(report).c_str(),
                report.replays, SecondsSince(start));
    std::fflush(stdout);
    if (!report.playable) return 1;
    if (!cl.headless && engine::DisplayAvailable()) return WatchAutoplay(cl, report, settings.replay.seed);
    return 0;
}

int RunAutoplayWorld(const engine::CommandLine& cl, const std::string& worldText) {
    int32_t world = 0;
    const auto [end, error] = std::from_chars(worldText.data(), worldText.data() + worldText.size(), world);
    if (error != std::errc{} || end != worldText.data() + worldText.size() || world < 1) {
        std::fprintf(stderr, "%s: --autoplay-world wants a world number, not '%s'\n", GameIdentity().name.c_str(),
                     worldText.c_str());
        return 2;
    }
    const int32_t levels = CountLevels(cl, world);
    if (levels == 0) {
        std::fprintf(stderr, "%s: world %d has no levels\n", GameIdentity().name.c_str(), world);
        return 1;
    }
    const AutoplayPlayer player(OpenLevel, AutoplaySettingsFrom(cl));
    const auto start = std::chrono::steady_clock::now();
    const std::vector<LevelReport> reports = player.SolveWorld(world, levels, [&](const LevelReport& report) {
        std::printf("  %s  [%s] %.0f s\n", Summary(report).c_str(), ShotList(report).c_str(), SecondsSince(start));
        std::fflush(stdout);
    });
    std::printf("\n%s", WorldTable(reports).c_str());
    std::printf("%.1f s in all\n", SecondsSince(start));
    for (const LevelReport& r : reports) {
        if (!r.won()) return 1;
    }
    return 0;
}

}  // namespace zb
