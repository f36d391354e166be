// Cost of the level scene's own work: building the scene and placing its
// level (every restart and next level pays it), and one drawn frame of play
// with six bombs queued while the controller evaluates four holes (four
// percentage counters and praise evaluations running, the indicator rising,
// the interface laid out and drawn).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "level/GameController.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "state/EstadoJuego.h"

namespace {

namespace fs = std::filesystem;

// The game's art, sounds and fonts and one level of world 1 with a 560x330
// ground (the largest the view takes) and six bombs.
class LevelAssets {
public:
    LevelAssets() {
        root_ = fs::temp_directory_path() / ("zb-level-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        const fs::path shipped = ZB_ASSET_ROOT;
        for (const char* folder : {"art", "audio", "fonts", "config"}) {
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, root_ / folder);
        }
        engine::Image ground(560, 330, {110, 80, 50, 255});
        ground.SavePng(root_ / "Levels/Bench-1-5.png");
        const nlohmann::json record = {{"ground", "Levels/Bench-1-5.png"},
                                       {"position", {3.f, -0.5f}},
                                       {"levelBombs", std::vector<std::string>(6, "Bomb")}};
        std::ofstream(root_ / "Levels/Bench-1-5.json") << record.dump();
    }
    ~LevelAssets() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

engine::RuntimeOptions Options(const fs::path& assets, bool drawn = true) {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.createDisplay = drawn;  // headless software renderer
    o.assetRoot = assets;
    o.dataFolder = fs::temp_directory_path() / ("zb-level-bench-data-" + std::to_string(::getpid()));
    return o;
}

void StartLevelScene(engine::Runtime& rt) {
    zb::RegisterGame(rt);
    zb::EnsureLongLivedObjects(rt);
    zb::EstadoJuego::estadoJuego()->ChooseLevel(1, 5);
    rt.scenes().LoadScene(zb::kSampleSceneName);
}

// A restart: the old scene goes, the new one is built, and its first frame
// places the level and its six bombs.
void BM_LevelSceneRestart(benchmark::State& state) {
    const LevelAssets assets;
    engine::Runtime rt(Options(assets.root()));
    StartLevelScene(rt);
    rt.StepFrames(2);
    for (auto _ : state) {
        zb::GameController::instance()->RestartLevel();
        rt.Step();
    }
    state.counters["queued bombs"] = static_cast<double>(zb::GameController::instance()->levelBombs.size());
}
BENCHMARK(BM_LevelSceneRestart)->Unit(benchmark::kMillisecond);

// A frame while four holes are being evaluated; drawn (argument 1) or not
// (0: the game's own work without the software renderer's).
void BM_LevelFrameEvaluatingFourHoles(benchmark::State& state) {
    const LevelAssets assets;
    engine::Runtime rt(Options(assets.root(), state.range(0) != 0));
    StartLevelScene(rt);
    rt.StepSeconds(4.f);  // the overlay has gone and the queue stands
    zb::GameController* gc = zb::GameController::instance();
    const int original = gc->score().numOriginalPixels();
    int remaining = original;
    for (auto _ : state) {
        state.PauseTiming();
        rt.StepSeconds(2.f);  // the previous holes' counters and praise are over
        if (remaining < original / 5) {
            // Start over well before the level would end: the level restarted,
            // as its restart button does, with every pixel back and its six
            // bombs queued.
            gc->RestartLevel();
            rt.StepSeconds(4.f);
            gc = zb::GameController::instance();
            if (!gc) {
                state.SkipWithError("no level scene after the restart");
                break;
            }
            remaining = gc->score().numOriginalPixels();
        }
        for (int hole = 0; hole < 4; ++hole) {
            remaining -= original / 40;
            gc->SetTargetSliderValue(remaining);
        }
        state.ResumeTiming();
        rt.Step();
    }
    state.counters["queued bombs"] = static_cast<double>(gc->levelBombs.size());
}
BENCHMARK(BM_LevelFrameEvaluatingFourHoles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
