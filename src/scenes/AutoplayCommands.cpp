/*
 * Runs the autoplay searches asked for on the command line and turns their reports into printed
 * lines, tables and exit statuses. The run functions share one way to build their settings and
 * hand OpenLevel to the solver as the means of starting a level. A world's levels are first
 * counted in a throwaway headless runtime, then solved or measured. A single solved level can go
 * on to a watched run, whose hooks share one state object, play the found shots frame by frame and
 * compare the final percentage with the search's.
 */
#include "scenes/AutoplayCommands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/app/AppShell.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Display.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/GameController.h"
#include "level/autoplay/DifficultyTrials.h"
#include "level/autoplay/EndPanelWatch.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/ReplayCommands.h"
#include "scenes/SampleScene.h"
#include "state/EstadoJuego.h"

namespace zb {

namespace {

// Seconds the end panel's last buttons take to fade in.
constexpr double kButtonsFadeIn = 1.0;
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
    // The level is chosen before the scene is asked for, so the choice is in place when the scene
    // loads. Without a state object the choice is skipped and the scene is still requested.
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->ChooseLevel(world, level);
    runtime.scenes().LoadScene(kSampleSceneName);
}

AutoplaySettings AutoplaySettingsFrom(const GameOptions& options) {
    AutoplaySettings settings;
    // Without a seed option the fixed default is used, so repeated runs search from the same seed.
    settings.replay.seed = options.app.seed.value_or(kDefaultSeed);
    settings.replay.assetRoot = options.app.assetRoot;
#ifdef __EMSCRIPTEN__
    // A page cannot copy itself: every trial replays the level from its start.
    settings.branch = false;
#endif
    // Left out, the count of copies stays at the default of AutoplaySettings.
    if (options.copies) settings.parallel = *options.copies;
    return settings;
}

int32_t CountLevels(const engine::CommandLine& cl, int32_t world) {
    engine::RuntimeOptions options;
    options.headless = true;
    options.assetRoot = cl.assetRoot;
    options.echoLog = false;
    options.audioDevice = false;
    // Declared before the runtime, so it is destroyed after it: the probe's data folder exists for
    // as long as the probe does.
    const ScratchFolder data;
    options.dataFolder = data.path();
    engine::Runtime probe(options);
    int32_t count = 0;
    // Stops at the first gap: with templates for levels 1, 2 and 4 the count is 2, and level 4 is
    // never looked at. With no level 1 it is 0, which the callers report as a world without
    // levels.
    while (
        probe.resources().Exists("Levels/Level-" + std::to_string(world) + "-" + std::to_string(count + 1) + ".json")) {
        ++count;
    }
    return count;
}

CommandRun PlanWatchAutoplay(const GameOptions& given, const LevelReport& report, uint64_t seed) {
    // Everything the hooks need after this function has returned, including the scratch folder and
    // a copy of the report.
    struct Watch {
        explicit Watch(const LevelReport& found) : report(found), player(found.shots) {}
        LevelReport report;
        uint64_t seed = 0;
        ScratchFolder data;
        ShotPlayer player;
        // Empty until the run has settled, then set once. The closing delay is measured from it.
        std::optional<double> panelDoneAt;
        uint64_t pressesBefore = 0;
        bool told = false;
        std::optional<std::string> tapeFile;
        TapeRecorder recorder;
        ReplayResult result;
    };
    // Each hook captures this pointer by value, so the state lives until the last hook is gone.
    const auto watch = std::make_shared<Watch>(report);
    watch->seed = seed;
    watch->tapeFile = given.record;
    CommandRun run;
    engine::CommandLine& cl = run.commandLine;
    cl = given.app;
    // Replaces any seed in the given options, since the shots were found under this one.
    cl.seed = seed;
    // In the player's data folder when one is given, so that the watched win
    // is stored like one played by hand.
    if (cl.dataDir.empty()) cl.dataDir = watch->data.path().string();
    engine::AppHooks& hooks = run.hooks;
    // The found shots only land where the search saw them land with the
    // search's frame times: every frame is exactly 1/60 s, and in a window
    // each frame waits for its 1/60 s of real time.
    hooks.options = [](engine::RuntimeOptions& options) {
        options.deterministic = true;
        options.paceToRealTime = !options.headless;
    };
    hooks.setup = [watch](engine::Runtime& runtime) {
        OpenLevel(runtime, watch->report.world, watch->report.level);
        // Keeps a watcher's keys and clicks out of the game, where they could disturb the found
        // shots. Presses are still counted by the display, and afterFrame uses that count to close
        // the window.
        if (engine::Display* display = runtime.display()) display->SetDeviceInputPassed(false);
        if (watch->tapeFile) watch->recorder.Start(runtime);
    };
    hooks.afterFrame = [watch](engine::Runtime& runtime) {
        Watch& w = *watch;
        w.player.AfterFrame(runtime);
        if (w.tapeFile) {
            w.recorder.AfterFrame(runtime);
            // Refreshed every frame because the finished hook gets only an exit code, no runtime
            // to read the result from. A run stopped early is thus saved with its latest result.
            w.result = CurrentResult(w.report.world, w.report.level);
        }
        // Returning true asks for another frame, false ends the run.
        if (!w.player.finished()) return true;
        const GameController* controller = GameController::instance();
        // The end panel is waited for only when the level has ended and a controller exists;
        // otherwise there is no panel to wait for and the run counts as settled at once.
        const bool settled = !w.player.levelEnded() || !controller || EndPanelFinished(*controller);
        if (settled && !w.panelDoneAt) w.panelDoneAt = runtime.time().unscaledTime;
        // The buttons fade in after they appear.
        if (!w.panelDoneAt || runtime.time().unscaledTime - *w.panelDoneAt < kButtonsFadeIn) return true;
        engine::Display* display = runtime.display();
        // Nobody can press a key without a window, so a headless run ends here by itself.
        if (!display || display->headless()) return false;
        // The count of presses is taken together with the message, so keys hit while the shots
        // were still playing do not close the window.
        if (!w.told) {
            w.told = true;
            w.pressesBefore = display->devicePresses();
            std::printf("watched: %d %% after %d shots; press a key or click to close the window\n", w.player.percent(),
                        w.player.shotsFired());
            std::fflush(stdout);
        }
        return display->devicePresses() == w.pressesBefore;
    };
    hooks.finished = [watch](int code) {
        Watch& w = *watch;
        // The tape is written first, also for a run that was stopped early. If that fails the
        // status is 1, whatever the run's own code was.
        if (w.tapeFile && !w.recorder.Save(*w.tapeFile, w.report.world, w.report.level, w.seed, w.result)) return 1;
        if (!w.player.finished()) {
            // Closed or stopped (a window's close, SIGINT, SIGTERM) before the
            // found shots were all played: the person's own quit, not a failure.
            std::printf("watched: stopped after %d of %zu shots at %d %%\n", w.player.shotsFired(),
                        w.report.shots.size(), w.player.percent());
            return code;
        }
        std::printf("watched: %d %% after %d shots (the search predicted %d %%)\n", w.player.percent(),
                    w.player.shotsFired(), w.report.percent);
        // A differing result turns only a successful code into 1: predicted 94 % and ended on 91 %
        // fails, while a code that is already nonzero is passed on unchanged.
        if (code == 0 && w.player.percent() != w.report.percent) {
            std::fprintf(stderr, "%s: the watched run ended on %d %%, not on the predicted %d %%\n",
                         GameIdentity().name.c_str(), w.player.percent(), w.report.percent);
            return 1;
        }
        return code;
    };
    return run;
}

int WatchAutoplay(const GameOptions& options, const LevelReport& report, uint64_t seed) {
    return PlanWatchAutoplay(options, report, seed).Run();
}

int RunAutoplayLevel(const GameOptions& options) {
    const engine::CommandLine& cl = options.app;
    const LevelArgument chosen = options.level.value_or(LevelArgument{1, 1});
    const AutoplaySettings settings = AutoplaySettingsFrom(options);
    const AutoplayPlayer player(OpenLevel, settings);
    const auto start = std::chrono::steady_clock::now();
    const LevelReport report = player.Solve(chosen.world, chosen.level);
    std::printf("autoplay %s\n  shots: %s\n  %d replays, %.1f s\n", Summary(report).c_str(), ShotList(report).c_str(),
                report.replays, SecondsSince(start));
    std::fflush(stdout);
    // Only an unplayable level fails here. A playable one that was cleared poorly still gives 0
    // when it is not watched or recorded.
    if (!report.playable) return 1;
    // Watched in a window, or played once more to record it as a replay.
    if ((!cl.headless && engine::DisplayAvailable()) || options.record) {
        // The seed comes from the settings and not from the options, where it may be unset: the
        // settings hold the default that the search really used.
        return WatchAutoplay(options, report, settings.replay.seed);
    }
    return 0;
}

int RunAutoplayWorld(const GameOptions& options) {
    ZB_ASSERT(options.autoplayWorld, "the autoplay of a world without its world", 2);
    const int32_t world = *options.autoplayWorld;
    const int32_t levels = CountLevels(options.app, world);
    if (levels == 0) {
        std::fprintf(stderr, "%s: world %d has no levels\n", GameIdentity().name.c_str(), world);
        return 1;
    }
    // SIGINT and SIGTERM end the search where it is: its copies are ended
    // and its folders removed on the way out, and the table is not printed.
    const engine::StopSignalWatch stopSignals;
    if (const int removed = ScratchFolder::RemoveLeftByDeadRuns(); removed > 0) {
        std::printf("removed %d scratch folders left by earlier runs that were killed\n", removed);
    }
    const AutoplayPlayer player(OpenLevel, AutoplaySettingsFrom(options));
    const auto start = std::chrono::steady_clock::now();
    const std::vector<LevelReport> reports = player.SolveWorld(world, levels, [&](const LevelReport& report) {
        if (stopSignals.Received()) return;  // the level was cut short: its line would mislead
        std::printf("  %s  [%s] %.0f s\n", Summary(report).c_str(), ShotList(report).c_str(), SecondsSince(start));
        std::fflush(stdout);
    });
    // Asked again after the search, because the reports may then cover only part of the world and
    // a table of them would look complete.
    if (const std::optional<int> signal = stopSignals.Received()) {
        std::fprintf(stderr, "%s: %s received: stopped at level %d-%zu of %d; its copies are ended\n",
                     GameIdentity().name.c_str(), engine::StopSignalWatch::NameOf(*signal), world,
                     std::max<size_t>(reports.size(), 1), levels);
        // The conventional status of a run ended by that signal, reached by the ordinary way out.
        return 128 + *signal;
    }
    std::printf("\n%s", WorldTable(reports).c_str());
    std::printf("%.1f s in all\n", SecondsSince(start));
    // Checked after the table is printed, so a failing world still shows all its results. One
    // level not won, or one with faults, is enough for status 1.
    for (const LevelReport& r : reports) {
        if (!r.won() || r.faults > 0) return 1;
    }
    return 0;
}

int RunDifficultyWorld(const GameOptions& options) {
    const std::optional<int32_t>& world = options.difficultyWorld;
    const std::optional<int32_t>& trials = options.trials;
    ZB_ASSERT(world && trials, "the difficulty table without its world or its trials", 2);
    const int32_t levels = CountLevels(options.app, *world);
    if (levels == 0) {
        std::fprintf(stderr, "zimblebombs: world %d has no levels\n", *world);
        return 1;
    }
    const AutoplaySettings settings = AutoplaySettingsFrom(options);
    // The order here is the order in which each level's line prints the win rates, and the size
    // enters the count of trials below.
    const std::vector<PlayerModel> models{CasualPlayer(), NovicePlayer()};
    std::vector<LevelDifficulty> measured;
    const auto start = std::chrono::steady_clock::now();
    double trialSeconds = 0.0;
    for (int32_t level = 1; level <= levels; ++level) {
        const auto levelStart = std::chrono::steady_clock::now();
        measured.push_back(MeasureDifficulty(OpenLevel, settings, *world, level, models, *trials));
        const LevelDifficulty& d = measured.back();
        // Adds up the time spent on trials alone. The total further down also covers the expert's
        // searches, so the rate of trials per second is taken from this sum.
        trialSeconds += d.trialSeconds;
        std::printf("  %s", Summary(d.expert).c_str());
        for (const ModelTrials& m : d.players)
            std::printf("; %s wins %.0f %%", m.model.name.c_str(), m.winRate() * 100.0);
        std::printf("  %.1f s\n", SecondsSince(levelStart));
        std::fflush(stdout);
    }
    std::printf("\n%s", DifficultyTable(measured).c_str());
    const double total = SecondsSince(start);
    // Trials are per model and per level: 40 trials, 2 models and 10 levels make 800.
    const double played = static_cast<double>(*trials) * static_cast<double>(models.size()) * levels;
    std::printf("%.1f s in all; %.0f noisy trials in %.1f s (%.1f trials per second)\n", total, played, trialSeconds,
                trialSeconds > 0.0 ? played / trialSeconds : 0.0);
    // Written after the table is on the screen, so a path that cannot be opened costs the file but
    // not the measured figures.
    if (const std::optional<std::string>& csv = options.csv) {
        std::FILE* file = std::fopen(csv->c_str(), "w");
        if (!file) {
            std::fprintf(stderr, "zimblebombs: cannot write '%s'\n", csv->c_str());
            return 1;
        }
        const std::string text = DifficultyCsv(measured);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // Low win rates are a measurement, not a failure: only faults change the status.
    for (const LevelDifficulty& d : measured) {
        if (d.faults > 0) return 1;
    }
    return 0;
}

}  // namespace zb
