// The heaviest realistic stretch of play the powers make: three green
// shots' minis (nine, stuck in three linked rows) set off together by three
// blasts, so that twelve holes are carved within half a second, with six
// bombs queued. Measured without drawing (the game's logic and physics, in
// processor time of the game's thread):
// the heaviest frame and the mean frame of the half second, with the holes'
// own work (carving, re-counting, the percentage) and without it (the
// ground takes no holes), so that the difference is what the carving adds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bombs/GroundScript.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/SceneTags.h"
#include "bombs/SplitPower.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/physics/CircleCollider.h"
#include "level/GameController.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "state/EstadoJuego.h"

namespace {

namespace fs = std::filesystem;

// The game's art and sounds and one level: a 560x200 ground and six bombs.
class PowersAssets {
public:
    PowersAssets() {
        root_ = fs::temp_directory_path() / ("zb-powers-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        const fs::path shipped = ZB_ASSET_ROOT;
        for (const char* folder : {"art", "audio", "fonts", "config"}) {
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, root_ / folder);
        }
        engine::Image ground(560, 200, {110, 80, 50, 255});
        ground.SavePng(root_ / "Levels/Bench-1-5.png");
        const nlohmann::json record = {{"ground", "Levels/Bench-1-5.png"},
                                       {"position", {3.f, -1.f}},
                                       {"levelBombs", std::vector<std::string>(6, "Bomb")}};
        std::ofstream(root_ / "Levels/Bench-1-5.json") << record.dump();
    }
    ~PowersAssets() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

engine::RuntimeOptions Options(const fs::path& assets) {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.createDisplay = false;
    o.assetRoot = assets;
    o.dataFolder = fs::temp_directory_path() / ("zb-powers-bench-data-" + std::to_string(::getpid()));
    return o;
}

std::vector<engine::Ref<engine::CircleCollider>> Pool(engine::GameObject& container) {
    std::vector<engine::Ref<engine::CircleCollider>> pool;
    for (auto* member : container.GetComponentsInChildren<engine::CircleCollider>(true)) pool.emplace_back(member);
    return pool;
}

// Nine minis stuck on the ground in three rows of three, 0.8 apart (linked).
std::vector<zb::MiniGreenBomb*> StickNineMinis(engine::Runtime& rt, zb::GameController& gc) {
    std::vector<zb::MiniGreenBomb*> minis;
    gc.GetComponent<zb::SplitPower>()->miniGBInMovement = 9;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3; ++i) {
            engine::InstantiateParams params;
            params.parent = gc.baseGame.Get();
            params.position =
                engine::Vec3{-1.5f + 2.8f * static_cast<float>(row) + 0.8f * static_cast<float>(i), -0.2f, 0.f};
            params.active = true;
            engine::GameObject& mini = rt.Instantiate(*gc.GetComponent<zb::SplitPower>()->miniGreenBombPrefab, params);
            auto* behaviour = mini.GetComponent<zb::MiniGreenBomb>();
            behaviour->explosionsPool = Pool(*gc.miniExplosionsContainer);
            minis.push_back(behaviour);
        }
    }
    rt.StepFrames(3);  // they stick and link
    return minis;
}

// Three full-size blasts, each 0.6 left of a row's first mini.
void SetOffRows(engine::Runtime& rt) {
    engine::GameObject* container = rt.FindWithTag(zb::tags::kExplosionsContainer);
    int placed = 0;
    for (auto* member : container->GetComponentsInChildren<engine::CircleCollider>(true)) {
        if (placed == 3) break;
        member->transform().SetPosition(engine::Vec3{-2.1f + 2.8f * static_cast<float>(placed), -0.2f, 0.f});
        member->SetEnabled(true);
        zb::GroundScript::explosions.Remove(member->gameObject());
        member->gameObject().SetActive(true);
        ++placed;
    }
}

// Processor time of this thread: a frame's own work, which a busy machine
// (other processes taking the processor away mid-frame) does not inflate the
// way it does the wall time.
double ThreadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Argument 0: the holes are carved; 1: the ground takes no holes.
void BM_NineLinkedMinisGoingOff(benchmark::State& state) {
    const bool withHoles = state.range(0) == 0;
    const PowersAssets assets;
    double heaviestSum = 0.0, meanSum = 0.0, holesSum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime rt(Options(assets.root()));
        zb::RegisterGame(rt);
        zb::EnsureLongLivedObjects(rt);
        zb::EstadoJuego::estadoJuego()->ChooseLevel(1, 5);
        rt.scenes().LoadScene(zb::kSampleSceneName);
        rt.StepSeconds(4.f);  // the overlay has gone and the six bombs stand queued
        zb::GameController& gc = *zb::GameController::instance();
        zb::GroundScript& ground = *rt.FindObjectOfType<zb::GroundScript>();
        StickNineMinis(rt, gc);
        const int before = gc.GetTargetSliderValue();
        if (!withHoles) ground.cloneTexture.reset();
        SetOffRows(rt);
        state.ResumeTiming();

        double heaviest = 0.0, total = 0.0;
        constexpr int kFrames = 30;  // half a second
        for (int frame = 0; frame < kFrames; ++frame) {
            const double start = ThreadMilliseconds();
            rt.Step();
            const double ms = ThreadMilliseconds() - start;
            heaviest = std::max(heaviest, ms);
            total += ms;
        }
        state.PauseTiming();
        int exploded = 0;
        for (const zb::MiniGreenBomb* mini : rt.FindObjectsOfType<zb::MiniGreenBomb>())
            exploded += !mini->gameObject().GetChild(0)->activeSelf();
        heaviestSum += heaviest;
        meanSum += total / kFrames;
        holesSum += withHoles ? static_cast<double>(zb::GroundScript::explosions.size()) : 0.0;
        if (exploded != 9) state.SkipWithError("not all nine minis went off");
        if (withHoles && gc.GetTargetSliderValue() <= before) state.SkipWithError("no hole was counted");
        rt.Shutdown();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["heaviest frame ms"] = heaviestSum / n;
    state.counters["mean frame ms"] = meanSum / n;
    state.counters["holes"] = holesSum / n;
}
BENCHMARK(BM_NineLinkedMinisGoingOff)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
