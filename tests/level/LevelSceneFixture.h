#pragma once
// The level scene on a deterministic harness, over an asset root of its own:
// the game's art, sounds and fonts, and level files written by the test
// (grounds painted in code), so each test knows its ground pixel by pixel.
// Helpers turn world points into screen points and drive the hooked bomb
// with the pointer like a player.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bombs/Bomb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/testing/Harness.h"
#include "level/GameController.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SampleScene.h"
#include "services/Advertising.h"
#include "services/Analytics.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "services/TestAdvertisingClient.h"
#include "state/EstadoJuego.h"

namespace zbtest {

namespace fs = std::filesystem;

// A ground picture painted in code: `opaque(x, y)` tells which pixels are
// ground (alpha 255) and which are air (alpha 0).
struct TestGround {
    int width = 200;
    int height = 100;
    std::function<bool(int x, int y)> opaque = [](int, int) { return true; };
};

struct TestLevel {
    int world = 1;
    int level = 5;  // past the guided levels unless a test wants the guide
    TestGround ground;
    engine::Vec2 position{3.f, -1.5f};
    std::vector<std::string> bombs{"Bomb", "Bomb", "Bomb"};
    nlohmann::json extraBomb;    // the record's "extraBomb", when not null
    nlohmann::json decorations;  // the record's "decorations", when not null
};

// An asset root in a temporary folder: links to the build's art, sounds,
// fonts and settings, and a "Levels" folder holding only the test's levels.
class TestAssets {
public:
    explicit TestAssets(const std::vector<TestLevel>& levels) {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("zb-level-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        const fs::path shipped = ZB_ASSET_ROOT;
        for (const char* folder : {"art", "audio", "fonts", "config"}) {
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, root_ / folder);
        }
        for (const TestLevel& level : levels) Write(level);
    }
    ~TestAssets() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;

    const fs::path& root() const { return root_; }

    static std::string NameOf(const TestLevel& level) {
        return "Test-" + std::to_string(level.world) + "-" + std::to_string(level.level);
    }

private:
    void Write(const TestLevel& level) {
        const std::string name = NameOf(level);
        engine::Image picture(level.ground.width, level.ground.height);
        for (int y = 0; y < level.ground.height; ++y) {
            for (int x = 0; x < level.ground.width; ++x) {
                if (level.ground.opaque(x, y)) picture.SetPixel(x, y, {120, 90, 60, 255});
            }
        }
        picture.SavePng(root_ / "Levels" / (name + ".png"));
        nlohmann::json record = {
            {"ground", "Levels/" + name + ".png"},
            {"position", {level.position.x, level.position.y}},
            {"levelBombs", level.bombs},
        };
        if (!level.extraBomb.is_null()) record["extraBomb"] = level.extraBomb;
        if (!level.decorations.is_null()) record["decorations"] = level.decorations;
        std::ofstream(root_ / "Levels" / (name + ".json")) << record.dump();
    }

    fs::path root_;
};

// The level scene of one test level (or of several, for the next-level
// button), started the way the executable starts it.
class LevelScene {
public:
    explicit LevelScene(const std::vector<TestLevel>& levels, size_t start = 0,
                        engine::testing::HarnessOptions options = {})
        : assets_(levels), h_(WithAssets(options, assets_.root())) {
        analytics = &zb::Analytics::Of(h_.rt()).Install<zb::MemoryAnalyticsRecorder>();
        ads = &zb::Advertising::Of(h_.rt()).Install<zb::TestAdvertisingClient>();
        zb::RegisterGame(h_.rt());
        zb::EnsureLongLivedObjects(h_.rt());
        state().ChooseLevel(levels[start].world, levels[start].level);
        h_.rt().scenes().LoadScene(zb::kSampleSceneName);
    }
    explicit LevelScene(const TestLevel& level, engine::testing::HarnessOptions options = {})
        : LevelScene(std::vector<TestLevel>{level}, 0, options) {}

    engine::testing::Harness& h() { return h_; }
    engine::Runtime& rt() { return h_.rt(); }
    zb::GameController& gc() { return *zb::GameController::instance(); }
    zb::EstadoJuego& state() { return *zb::EstadoJuego::estadoJuego(); }

    engine::Vec2 Screen(engine::Vec2 world) const { return engine::Camera::Main()->WorldToScreen(world); }
    engine::Vec2 World(const engine::GameObject& object) const { return object.transform().position().xy(); }

    // Steps frames until `done` holds; false if it never did within `seconds`.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.f) {
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h_.Frames(1);
        }
        return done();
    }
    bool WaitForHook(float seconds = 6.f) {
        return StepUntil([&] { return gc().isBombOnTheHook; }, seconds);
    }
    engine::GameObject& HookedBomb() { return *gc().levelBombs.at(0); }
    zb::Bomb& HookedBombBehaviour() { return *HookedBomb().GetComponent<zb::Bomb>(); }
    engine::GameObject& Hook() { return *gc().hook; }

    // Presses the hooked bomb, drags the finger to `world` in `steps`
    // frames and, if asked, lets go there.
    void Pull(engine::Vec2 world, int steps = 12, bool release = true) {
        h_.Drag(Screen(World(HookedBomb())), Screen(world), steps, release);
    }

    zb::MemoryAnalyticsRecorder* analytics = nullptr;
    zb::TestAdvertisingClient* ads = nullptr;  // scripted: ads are watched to the end unless told otherwise

private:
    static engine::testing::HarnessOptions WithAssets(engine::testing::HarnessOptions options, const fs::path& root) {
        options.assetRoot = root;
        return options;
    }

    TestAssets assets_;
    engine::testing::Harness h_;
};

}  // namespace zbtest
