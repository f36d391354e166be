#include "level/autoplay/LevelReplay.h"

#include <string>

#include "engine/app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"

namespace zb {

engine::RuntimeOptions ReplayRuntimeOptions(const ReplaySettings& settings, const std::filesystem::path& dataFolder) {
    engine::RuntimeOptions options;
    options.deterministic = true;
    options.headless = true;
    options.createDisplay = false;
    options.seed = settings.seed;
    options.assetRoot = settings.assetRoot;
    options.dataFolder = dataFolder;
    options.language = "en";
    options.echoLog = false;
    // The branching search forks this process: no mixing thread may run in it.
    options.audioDevice = false;
    // Nothing is drawn: the interface is laid out where input is routed, and
    // the player lays it out itself before it reads a button's place.
    options.layoutForDrawing = false;
    return options;
}

LevelReplayRunner::LevelReplayRunner(LevelSceneFactory factory, ReplaySettings settings)
    : factory_(std::move(factory)), settings_(std::move(settings)) {}

ReplayOutcome LevelReplayRunner::Run(int32_t world, int32_t level, const std::vector<PullCandidate>& shots) const {
    const ScratchFolder data;
    const engine::RuntimeOptions options = ReplayRuntimeOptions(settings_, data.path());

    ReplayOutcome outcome;
    engine::Runtime runtime(options);
    factory_(runtime, world, level);
    ShotPlayer player(shots);
    const auto maxFrames = static_cast<uint64_t>(settings_.maxSeconds / engine::Time::kDeterministicFrame);
    uint64_t frames = 0;
    // A stop signal ends the replay where it is (the run is ending).
    while (!player.finished() && frames < maxFrames && !engine::StopSignalWatch::ReceivedSignal()) {
        runtime.Step();
        ++frames;
        player.AfterFrame(runtime);
    }
    frames_ += frames;
    if (!player.finished())
        engine::Log::Warning("autoplay: a replay of level " + std::to_string(world) + "-" + std::to_string(level) +
                             " ran out of time");
    outcome.percent = player.percent();
    outcome.destroyedShare = player.destroyedShare();
    outcome.closestApproach = player.closestApproach();
    outcome.shotsFired = player.shotsFired();
    outcome.levelOver = player.levelEnded();
    outcome.bombs = player.levelBombs();
    outcome.pendingPercent = player.pendingPercent();
    outcome.powers = player.levelPowers();
    outcome.bombsWon = player.bombsWon();
    outcome.flight = player.flightNotes();
    runtime.Shutdown();
    return outcome;
}

}  // namespace zb
