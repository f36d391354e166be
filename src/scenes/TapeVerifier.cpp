/*
 * Decides what a recorded run is worth by playing it again. RunTapeVerifier reads requests from
 * standard input and passes each loaded tape to VerifyTape, which first checks the tape's own
 * data, then starts a runtime, compares the level files and steps the game until the level has
 * ended or the frames run out. Each failed check ends in a verdict with a reason, and VerdictJson
 * turns any verdict into a single line. Every request gets its own runtime and data folder, so
 * runs share no game state through them.
 */
#include "scenes/TapeVerifier.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/InputTape.h"
#include "level/GameController.h"
#include "level/autoplay/EndPanelWatch.h"
#include "level/autoplay/ScratchFolder.h"
#include "scenes/DailyLevelScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelRunTape.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "services/ScoreProof.h"
#include "state/EstadoJuego.h"

namespace zb {

namespace {

constexpr int kVerifierProtocol = 1;

// A day's document as the server kept it (far below a megabyte), or none.
std::optional<std::string> ReadDailyDocumentFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that is too large gives the same empty result as one that can't be opened.
    if (text.size() > 4 * kDailyPictureMaxBytes) return std::nullopt;
    return text;
}

// Result, level hash and frame count keep their defaults; a non-empty `refused` tells the reader
// not to take them as a played result.
TapeVerdict Refuse(const std::string& reason, const std::string& detail) {
    TapeVerdict verdict;
    verdict.refused = reason;
    verdict.detail = detail;
    return verdict;
}

// The limits a tape is held to before anything of it is played.
std::optional<std::string> OverLimits(const engine::InputTapeFile& tape, const TapeLimits& limits) {
    // Returns the first limit exceeded, worded for the verdict's detail, or nothing when the tape
    // fits. Exactly reaching a limit is allowed.
    if (tape.frames > limits.maxFrames)
        return "the tape lasts " + std::to_string(tape.frames) + " frames, more than " +
               std::to_string(limits.maxFrames);
    if (tape.events.size() > limits.maxEvents)
        return "the tape holds " + std::to_string(tape.events.size()) + " events, more than " +
               std::to_string(limits.maxEvents);
    // Counted in a map, so the events needn't be sorted by frame. The total was checked above,
    // which also bounds this loop and the map's size. With a limit of 32, the 33rd event of one
    // frame is refused.
    std::map<int64_t, size_t> perFrame;
    for (const engine::TapeEvent& event : tape.events) {
        if (++perFrame[event.frame] > limits.maxEventsPerFrame)
            return "frame " + std::to_string(event.frame) + " holds more than " +
                   std::to_string(limits.maxEventsPerFrame) + " events";
    }
    return std::nullopt;
}

}  // namespace

// The cheap checks on the tape come before the runtime is created. From then on, each way out
// calls Shutdown before returning.
TapeVerdict VerifyTape(const engine::InputTapeFile& tape, const std::filesystem::path& assetRoot,
                       const TapeLimits& limits, const DailyDocument* daily) {
    std::string error;
    const std::optional<TapeRun> run = ReadRun(tape, error);
    if (!run) {
        // ReadRun failed; this only picks the reason. A tape with a "game" entry whose version is
        // absent or differs from this build's is "unknown-version", anything else "bad-tape".
        const bool version = tape.Meta("game") && tape.Meta("version") != std::optional<std::string>(ZB_VERSION);
        return Refuse(version ? "unknown-version" : "bad-tape", error);
    }
    // Comparing with an optional makes a missing entry unequal, so a tape without this key is
    // refused as well. The digest and level hash checks work the same way.
    if (tape.Meta(LevelRunTape::kStartKey) != std::optional<std::string>(LevelRunTape::kStartAtLevelScene))
        return Refuse("bad-tape", "the tape was not recorded from the start of a level scene");
    if (tape.Meta(kTapeDigestKey) != std::optional<std::string>(TapeDigest(tape)))
        return Refuse("edited-tape", "the tape's content does not match its digest");
    if (const std::optional<std::string> over = OverLimits(tape, limits)) return Refuse("over-limits", *over);

    // Declared before the runtime and therefore destroyed after it, so the folder object outlives
    // everything that uses its path.
    const ScratchFolder data;
    engine::RuntimeOptions options;
    options.deterministic = true;
    options.headless = true;
    options.createDisplay = false;
    // The recorded seed and the deterministic mode go together: the same input must meet the same
    // random choices to reach the same result.
    options.seed = run->seed;
    options.assetRoot = assetRoot;
    options.dataFolder = data.path();
    options.language = "en";
    options.echoLog = false;
    options.audioDevice = false;

    TapeVerdict verdict;
    engine::Runtime runtime(options);
    RegisterGame(runtime);
    if (daily) {
        // The day's picture beside its record, as the game keeps them.
        const std::filesystem::path folder = data.path() / "daily";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        std::ofstream picture(folder / (daily->date.Text() + ".png"), std::ios::binary | std::ios::trunc);
        picture.write(reinterpret_cast<const char*>(daily->picture.data()),
                      static_cast<std::streamsize>(daily->picture.size()));
        picture.close();
        // Checked after close, which flushes the stream, so a write that fails late is noticed
        // too. `made` holds an error from creating the folder, which this overload reports instead
        // of throwing.
        if (made || !picture) {
            runtime.Shutdown();
            return Refuse("unknown-level", "the day's picture could not be written for the replay");
        }
        // Has to happen before the level is looked up and its files are hashed below.
        PlaceDailyLevel(runtime, folder, daily->level, daily->world);
    }
    EnsureLongLivedObjects(runtime);
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state || !state->GetLevel(run->world, run->level)) {
        runtime.Shutdown();
        return Refuse("unknown-level", "this build has no level " + std::to_string(run->world) + "-" +
                                           std::to_string(run->level));
    }
    // Computed from the files this runtime sees and compared with the hash stored in the tape, so
    // a result counts only for the same level content.
    verdict.levelHash = LevelFilesHash(runtime, run->world, run->level);
    if (tape.Meta(LevelRunTape::kLevelHashKey) != std::optional<std::string>(verdict.levelHash)) {
        runtime.Shutdown();
        return Refuse("modified-level", "the tape was played on level files that differ from this build's");
    }
    // The choice must precede LoadScene, since the scene's builder reads the world and level from
    // the game state.
    if (daily)
        state->ChooseDailyLevel(run->world, daily->date.Text());
    else
        state->ChooseLevel(run->world, run->level);
    // Prepared before the load because BuildSampleScene notifies LevelRunTape as it starts
    // building.
    LevelRunTape::Of(runtime).PlayAtLevelStart(tape, run->seed);
    runtime.scenes().LoadScene(kSampleSceneName);

    // Upper bound on the steps: a tape of 2400 frames with the default 1200 settling frames gets
    // at most 3600.
    const int64_t lastFrame = tape.frames + limits.settleFrames;
    engine::InputTape& playback = runtime.System<engine::InputTape>();
    // The result is refreshed after each step, so running out of frames leaves the latest one,
    // possibly with levelEnded false, and is no refusal. An early stop needs the tape played out,
    // the level ended and the end panel finished. The break skips the increment, so stopping in
    // the 2401st step reports 2400 frames.
    for (; verdict.frames < lastFrame; ++verdict.frames) {
        runtime.Step();
        verdict.result = CurrentResult(run->world, run->level);
        const GameController* controller = GameController::instance();
        if (playback.playbackFinished() && verdict.result.levelEnded && controller && EndPanelFinished(*controller))
            break;
    }
    runtime.Shutdown();
    return verdict;
}

std::string VerdictJson(const std::string& tapeFile, const TapeVerdict& v) {
    const nlohmann::json line = {{"tape", tapeFile},          {"refused", v.refused},
                                 {"detail", v.detail},        {"world", v.result.world},
                                 {"level", v.result.level},   {"percent", v.result.percent},
                                 {"stars", v.result.stars},   {"score", v.result.score},
                                 {"ended", v.result.levelEnded}, {"levelhash", v.levelHash},
                                 {"frames", v.frames}};
    // An indent of -1 keeps the JSON on one line, as the protocol needs. The replace handler
    // substitutes invalid UTF-8, for instance in a file name, where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int RunTapeVerifier(const engine::CommandLine& cl) {
    std::printf("%s\n", nlohmann::json({{"verifier", kVerifierProtocol}, {"version", ZB_VERSION}}).dump().c_str());
    // Output to a pipe is buffered, so each line is flushed at once; otherwise a caller waiting
    // for it before sending the next request could wait forever.
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        // Without a tab, substr takes the whole line. "a.tape<tab>day.json" splits into the tape
        // "a.tape" and the document "day.json".
        const std::string file = line.substr(0, tab);
        std::string error;
        std::optional<DailyDocument> daily;
        if (tab != std::string::npos) {
            const std::optional<std::string> text = ReadDailyDocumentFile(line.substr(tab + 1));
            daily = text ? ParseDailyDocument(*text, std::nullopt, error) : std::nullopt;
            if (!daily) {
                // Answered here and then skipped, so that each non-empty input line still gets
                // exactly one verdict.
                std::printf("%s\n", VerdictJson(file, Refuse("unknown-level", "the day's level: " + error)).c_str());
                std::fflush(stdout);
                continue;
            }
        }
        const std::optional<engine::InputTapeFile> tape = engine::InputTapeFile::Load(file, error);
        // The empty braces select the default TapeLimits. The pointer refers to this iteration's
        // `daily`, which outlives the call.
        const TapeVerdict verdict =
            tape ? VerifyTape(*tape, cl.assetRoot, {}, daily ? &*daily : nullptr) : Refuse("bad-tape", error);
        std::printf("%s\n", VerdictJson(file, verdict).c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace zb
