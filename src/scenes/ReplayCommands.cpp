/*
 * Turns a recorded or replayed level into a CommandRun: command-line settings plus hooks that open
 * the level, watch it after each frame and report when the run is over. Each plan keeps its
 * working data in a shared struct that its hooks capture, since they run after the planning
 * function has returned. Recording collects input events frame by frame and writes the header
 * (game, version, level, seed) at saving; replaying checks that header first and then feeds the
 * events back under the same seed. The finished hooks get no runtime, so whatever they print must
 * be gathered in afterFrame.
 */
#include "scenes/ReplayCommands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "bombs/GroundPixels.h"
#include "bombs/GroundScript.h"
#include "engine/app/AppShell.h"
#include "engine/app/Display.h"
#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputTape.h"
#include "level/GameController.h"
#include "level/ObjectSwitches.h"
#include "level/autoplay/AutoplayReport.h"
#include "level/autoplay/EndPanelWatch.h"
#include "level/autoplay/ScratchFolder.h"
#include "state/DailyDate.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"

namespace zb {

namespace {

constexpr const char* kGameKey = "game";
constexpr const char* kGameName = "zimblebombs";
constexpr const char* kVersionKey = "version";
constexpr const char* kLevelKey = "level";
constexpr const char* kSeedKey = "seed";

// The level scene has shown everything of its end (or has no controller).
bool LevelEndShown(bool& ended) {
    const GameController* controller = GameController::instance();
    // Without a controller the answer is false and `ended` keeps the caller's value, so callers
    // set it to false first.
    if (!controller) return false;
    ended = ActiveInHierarchy(controller->levelSuccessPanel) || ActiveInHierarchy(controller->levelFailedPanel);
    // `ended` may be true while the return is false: an end panel is up but not finished. The
    // replay tells these two states apart.
    return ended && EndPanelFinished(*controller);
}

// Why the level scene's level cannot be played, once it has said so.
std::optional<std::string> UnplayableLevel() {
    const GameController* controller = GameController::instance();
    return controller ? controller->unplayableReason() : std::nullopt;
}

// Fixed frame times, paced to real time in a window: what makes a tape play
// the same anywhere.
void FixedFrames(engine::RuntimeOptions& options) {
    options.deterministic = true;
    options.paceToRealTime = !options.headless;
}

}  // namespace

std::string Describe(const ReplayResult& r) {
    // Gives, for example, "level 1-5: 80 %, 2 stars, score 1200". Five numbers of full length and
    // the longest wording fit in the 160 bytes.
    char text[160];
    std::snprintf(text, sizeof(text), "level %d-%d: %d %%, %d %s, score %d%s", r.world, r.level, r.percent, r.stars,
                  r.stars == 1 ? "star" : "stars", r.score, r.levelEnded ? "" : " (the level had not ended)");
    return text;
}

// ReadRun parses these same keys, so a change of format here must be matched there. A daily run is
// written as, say, "2-0".
void DescribeRun(engine::InputTapeFile& tape, int32_t world, int32_t level, uint64_t seed) {
    tape.SetMeta(kGameKey, kGameName);
    tape.SetMeta(kVersionKey, ZB_VERSION);
    tape.SetMeta(kLevelKey, std::to_string(world) + "-" + std::to_string(level));
    tape.SetMeta(kSeedKey, std::to_string(seed));
}

// Checks game, version, level and seed in that order and stops at the first that fails, with the
// reason in `error`. On success `error` is left untouched.
std::optional<TapeRun> ReadRun(const engine::InputTapeFile& tape, std::string& error) {
    if (tape.Meta(kGameKey) != std::optional<std::string>(kGameName)) {
        error = "it is not a tape of this game";
        return std::nullopt;
    }
    const std::optional<std::string> version = tape.Meta(kVersionKey);
    if (version != std::optional<std::string>(ZB_VERSION)) {
        error = "it was recorded by version " + version.value_or("(none)") + " of the game, and this is version " +
                ZB_VERSION + ": the same input would not play the same";
        return std::nullopt;
    }
    const std::string named = tape.Meta(kLevelKey).value_or("");
    std::optional<LevelArgument> level = ParseLevelArgument(named);
    // A run of the daily level names level 0 of its world.
    const std::string daily = "-" + std::to_string(kDailyLevelNumber);
    // Used when the plain parse gives nothing. "2-0" ends in "-0", so the rest, "2", is tried as
    // "2-1"; if that parses, its world is kept and the level set to the daily number. The size
    // test demands something before the suffix.
    if (!level && named.size() > daily.size() && named.ends_with(daily)) {
        if (const std::optional<LevelArgument> world = ParseLevelArgument(named.substr(0, named.size() - daily.size()) + "-1"))
            level = LevelArgument{world->world, kDailyLevelNumber};
    }
    if (!level) {
        error = "it names no level";
        return std::nullopt;
    }
    TapeRun run{level->world, level->level, 0};
    const std::string seed = tape.Meta(kSeedKey).value_or("");
    try {
        std::size_t used = 0;
        run.seed = std::stoull(seed, &used);
        // stoull stops at the first character that is no digit: "12x" gives 12 with `used` at 2,
        // not 3, and is refused. An empty or too large number makes stoull itself throw, and these
        // cases end in the same handler.
        if (used != seed.size()) throw std::invalid_argument(seed);
    } catch (const std::exception&) {
        error = "its seed '" + seed + "' is not a whole number";
        return std::nullopt;
    }
    return run;
}

ReplayResult CurrentResult(int32_t world, int32_t level) {
    ReplayResult r;
    r.world = world;
    r.level = level;
    // With no controller the zeros of a fresh result stand. The percentage is read at any moment,
    // but stars and score count only while the success panel is up: a level lost at 60 % gives 60,
    // 0 and 0.
    if (const GameController* controller = GameController::instance()) {
        r.percent = controller->GetTargetSliderValue();
        r.levelEnded =
            ActiveInHierarchy(controller->levelSuccessPanel) || ActiveInHierarchy(controller->levelFailedPanel);
        const bool won = ActiveInHierarchy(controller->levelSuccessPanel);
        r.stars = won ? StarsReached(r.percent) : 0;
        r.score = won ? controller->score().levelScore() : 0;
    }
    return r;
}

void TapeRecorder::Start(engine::Runtime& runtime) { runtime.System<engine::InputTape>().StartRecording(); }

void TapeRecorder::AfterFrame(engine::Runtime& runtime) {
    const engine::InputTapeFile& recorded = runtime.System<engine::InputTape>().tape();
    // Only the tail is new: with 5 events kept and 7 recorded, the last 2 are copied. This relies
    // on the recorded list only growing during a run; were it to shrink, the start iterator would
    // pass its end.
    tape_.events.insert(tape_.events.end(), recorded.events.begin() + static_cast<std::ptrdiff_t>(tape_.events.size()),
                        recorded.events.end());
    tape_.frames = recorded.frames;
}

bool TapeRecorder::Save(const std::string& file, int32_t world, int32_t level, uint64_t seed,
                        const ReplayResult& result) {
    // The header goes in only now, since AfterFrame copies just the events and the frame count.
    // Save belongs after the last AfterFrame, or the final events would be missing from the tape.
    DescribeRun(tape_, world, level, seed);
    std::string error;
    if (!tape_.Save(file, error)) {
        std::fprintf(stderr, "zimblebombs: the recording was not saved: %s\n", error.c_str());
        return false;
    }
    std::printf("recorded %s in %s (%lld frames, %zu events)\n", Describe(result).c_str(), file.c_str(),
                static_cast<long long>(tape_.frames), tape_.events.size());
    return true;
}

CommandRun PlanRecordedLevel(const GameOptions& given, const std::string& file) {
    const std::optional<LevelArgument>& chosen = given.level;
    ZB_ASSERT(chosen, "a recording without its level", CommandRun::Refused(2));
    struct Recording {
        LevelArgument level;
        std::string file;
        uint64_t seed = 0;
        // A fresh data folder, as the replay will have: what the level shows
        // at its start (a guide page seen once) is then the same in both.
        ScratchFolder data;
        TapeRecorder recorder;
        ReplayResult result;
        std::optional<std::string> unplayable;
    };
    // The three hooks share ownership, so the scratch folder and the tape live until the last hook
    // is gone, past the end of this function.
    const auto recording = std::make_shared<Recording>();
    recording->level = *chosen;
    recording->file = file;
    CommandRun run;
    run.commandLine = given.app;
    // Replaces any data folder given on the command line.
    run.commandLine.dataDir = recording->data.path().string();
    // A seed is drawn here when none is given, so that its value is known and can go into the
    // tape; the replay needs it for the same random choices.
    if (!run.commandLine.seed) run.commandLine.seed = std::random_device{}();
    recording->seed = *run.commandLine.seed;
    run.hooks.options = FixedFrames;
    run.hooks.setup = [recording](engine::Runtime& runtime) {
        OpenLevel(runtime, recording->level.world, recording->level.level);
        // Started after OpenLevel, just as the replay starts its playback, so that frame numbers
        // count from the same point on both sides.
        recording->recorder.Start(runtime);
    };
    run.hooks.afterFrame = [recording](engine::Runtime& runtime) {
        recording->recorder.AfterFrame(runtime);
        bool ended = false;
        recording->result = CurrentResult(recording->level.world, recording->level.level);
        recording->unplayable = UnplayableLevel();
        // True means go on. An unplayable level stops the run at once; otherwise it lasts until
        // the end panel has finished.
        return !recording->unplayable && !LevelEndShown(ended);
    };
    run.hooks.finished = [recording](int code) {
        Recording& r = *recording;
        // An unplayable level writes no tape. It and a failed save return 1; otherwise the run's
        // own code is passed on.
        if (r.unplayable) {
            std::fprintf(stderr, "zimblebombs: nothing recorded: %s\n", r.unplayable->c_str());
            return 1;
        }
        if (!r.recorder.Save(r.file, r.level.world, r.level.level, r.seed, r.result)) return 1;
        return code;
    };
    return run;
}

int RunRecordedLevel(const GameOptions& options, const std::string& file) {
    return PlanRecordedLevel(options, file).Run();
}

CommandRun PlanReplay(const GameOptions& given, const std::string& file) {
    std::string error;
    std::optional<engine::InputTapeFile> tape = engine::InputTapeFile::Load(file, error);
    std::optional<TapeRun> tapeRun;
    // Load and ReadRun share `error`, so the message below comes from whichever failed.
    if (tape) tapeRun = ReadRun(*tape, error);
    if (!tapeRun) {
        std::fprintf(stderr, "zimblebombs: cannot replay '%s': %s\n", file.c_str(), error.c_str());
        return CommandRun::Refused(2);
    }
    // A fresh data folder: the replay starts as the recording did and leaves
    // the player's own progress alone. A --data-dir given must be empty (or
    // new) for the same reason; it keeps what the replay saved.
    if (!given.app.dataDir.empty()) {
        std::error_code ec;
        // A folder that does not exist yet passes, as only an existing one is tested for being
        // empty.
        if (std::filesystem::exists(given.app.dataDir, ec) && !std::filesystem::is_empty(given.app.dataDir, ec)) {
            std::fprintf(stderr, "zimblebombs: cannot replay into '%s': the data folder is not empty\n",
                         given.app.dataDir.c_str());
            return CommandRun::Refused(2);
        }
    }
    struct Replay {
        std::string file;
        TapeRun run;
        engine::InputTapeFile tape;
        ScratchFolder data;
        ReplayResult result;
        // What the blasts left of the ground, for a level's designer to see.
        std::optional<std::string> groundFile;
        std::optional<engine::Image> groundLeft;
        std::optional<std::string> unplayable;
    };
    const auto replay = std::make_shared<Replay>();
    replay->file = file;
    replay->run = *tapeRun;
    replay->tape = std::move(*tape);
    replay->groundFile = given.groundLeft;
    CommandRun run;
    run.commandLine = given.app;
    // The tape's seed wins over one given on the command line.
    run.commandLine.seed = tapeRun->seed;
    if (given.app.dataDir.empty()) run.commandLine.dataDir = replay->data.path().string();
    run.hooks.options = FixedFrames;
    run.hooks.setup = [replay](engine::Runtime& runtime) {
        OpenLevel(runtime, replay->run.world, replay->run.level);
        // Moves the events out of the shared struct, so this hook can run only once and
        // replay->tape must not be read afterwards.
        runtime.System<engine::InputTape>().StartPlayback(std::move(replay->tape));
    };
    run.hooks.afterFrame = [replay](engine::Runtime& runtime) {
        Replay& r = *replay;
        r.unplayable = UnplayableLevel();
        if (r.unplayable) return false;
        r.result = CurrentResult(r.run.world, r.run.level);
        bool ended = false;
        const bool shown = LevelEndShown(ended);
        const bool tapeDone = runtime.System<engine::InputTape>().playbackFinished();
        // The run never stops before the tape is used up, even if the level ends earlier. Once it
        // is used up there are three cases: the level has not ended, so no more input can come and
        // the run stops; the end panel has finished, so it stops too; or the panel is up but still
        // unfinished (`ended` true, `shown` false), and frames go on until it settles and the
        // result is final.
        const bool goOn = !(tapeDone && (shown || !ended));
        // Copied on the last frame, while the scene still exists. Without a ground script or
        // texture groundLeft stays empty, and the finished hook reports that.
        if (!goOn && r.groundFile) {
            if (const GroundScript* ground = runtime.FindObjectOfType<GroundScript>(); ground && ground->cloneTexture)
                r.groundLeft = ground->cloneTexture->Copy();
        }
        return goOn;
    };
    run.hooks.finished = [replay](int code) {
        const Replay& r = *replay;
        if (r.unplayable) {
            std::fprintf(stderr, "zimblebombs: cannot replay '%s': %s\n", r.file.c_str(), r.unplayable->c_str());
            return 1;
        }
        std::printf("replayed %s\n", Describe(r.result).c_str());
        if (r.groundFile) {
            std::string error;
            if (!r.groundLeft) {
                std::fprintf(stderr, "zimblebombs: the replay ended without a ground to write\n");
                // A missing or unwritable ground turns a successful run into 1 but keeps a
                // non-zero code already set.
                code = code ? code : 1;
            } else if (!r.groundLeft->SavePng(*r.groundFile, &error)) {
                std::fprintf(stderr, "zimblebombs: cannot write '%s': %s\n", r.groundFile->c_str(), error.c_str());
                code = code ? code : 1;
            } else {
                std::printf("%d opaque pixels of the ground left, in %s\n", CountOpaquePixels(*r.groundLeft),
                            r.groundFile->c_str());
            }
        }
        std::fflush(stdout);
        return code;
    };
    return run;
}

int RunReplay(const GameOptions& options, const std::string& file) { return PlanReplay(options, file).Run(); }

}  // namespace zb
