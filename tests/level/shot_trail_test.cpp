// The last shot's flight drawn as faint dots while the player aims the next
// bomb: recorded along the flight, hidden while the next bomb flies, gone
// after a restart of the level, and turned off by the pause menu's check
// box, a choice kept across runs of the app outside the save file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bombs/Bomb.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/ShotTrail.h"
#include "scenes/LevelSceneLayout.h"
#include "state/ShotTrailSetting.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

namespace layout = zb::level_layout;
using engine::Vec2;

// A level whose small ground sits out of every throw's way.
TestLevel OpenSky() {
    TestLevel level;
    level.ground = {20, 20, [](int, int) { return true; }};
    level.position = {8.5f, 4.6f};
    level.bombs = {"Bomb", "Bomb", "Bomb"};
    return level;
}

Vec2 FullPull() { return layout::kHook + Vec2{-1.f, -1.f}.Normalized() * (layout::kPullReach - 0.1f); }

engine::Vec2 CentreOf(LevelScene& s, const std::string& name) {
    engine::GameObject* object = s.rt().Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    return engine::ui::RectTransform::Of(*object)->placement().screenBounds.Center();
}

zb::ShotTrail& Trail(LevelScene& s) { return *s.rt().FindObjectOfType<zb::ShotTrail>(); }

// Where the dots are drawn: the trail's active children.
std::vector<Vec2> ShownDots(LevelScene& s) {
    std::vector<Vec2> dots;
    for (const engine::GameObject* dot : Trail(s).gameObject().children()) {
        if (dot->activeInHierarchy()) dots.push_back(dot->transform().position().xy());
    }
    return dots;
}

// Throws the hooked bomb with a full pull and returns its path, frame by
// frame, up to its explosion; expects no dots while it flies.
std::vector<Vec2> Throw(LevelScene& s) {
    EXPECT_TRUE(s.WaitForHook());
    engine::Ref<engine::GameObject> bomb = s.gc().levelBombs.at(0);
    zb::Bomb& behaviour = *bomb->GetComponent<zb::Bomb>();
    s.Pull(FullPull());
    EXPECT_TRUE(s.StepUntil([&] { return behaviour.launched; }, 1.f));
    std::vector<Vec2> path;
    s.StepUntil([&] {
        if (!bomb) return true;
        path.push_back(s.World(*bomb));
        if (behaviour.exploding) return true;
        EXPECT_TRUE(ShownDots(s).empty()) << "dots while the bomb flies";
        return false;
    });
    return path;
}

// Waits for the next bomb and holds it pulled back, as a player aiming.
void AimNext(LevelScene& s) {
    ASSERT_TRUE(s.WaitForHook());
    s.Pull(layout::kHook + Vec2{-0.6f, -0.6f}, 12, /*release=*/false);
    s.h().Frames(2);
}

float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
    float best = 1e9f;
    for (const Vec2 q : path) best = std::min(best, (p - q).Length());
    return best;
}

void TapMenuItem(LevelScene& s, const std::string& name) {
    s.h().Tap(CentreOf(s, name));
    s.h().Frames(1);
}

void ToggleInThePauseMenu(LevelScene& s) {
    TapMenuItem(s, "PauseButton");
    ASSERT_TRUE(s.gc().menuPanel->activeSelf());
    TapMenuItem(s, "LastShotToggle");
    TapMenuItem(s, "Resume");
}

std::string IconOfTheToggle(LevelScene& s) {
    engine::GameObject* toggle = nullptr;
    for (const auto& object : s.rt().objects()) {
        if (object && object->name() == "LastShotToggle") toggle = object.get();
    }
    if (!toggle) return "";
    const auto* icon = toggle->GetChild(0)->GetComponent<engine::ui::Image>();
    return icon && icon->sprite() ? icon->sprite()->name() : "";
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShotTrail, TheLastFlightShowsAsDotsWhileTheNextBombIsAimed) {
    LevelScene s(OpenSky());
    const std::vector<Vec2> path = Throw(s);
    ASSERT_GT(path.size(), 20u);
    AimNext(s);
    const std::vector<Vec2> dots = ShownDots(s);
    ASSERT_GE(dots.size(), 10u);
    // The dots lie on the flight, evenly spaced, from near the hook to where
    // the bomb went off.
    EXPECT_LT((dots.front() - layout::kHook).Length(), 1.5f);
    EXPECT_LT((dots.back() - path.back()).Length(), zb::ShotTrail::kDotSpacing);
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_LT(DistanceToPath(dots[i], path), 1e-3f) << "dot " << i;
        if (i > 0) {
            EXPECT_GE((dots[i] - dots[i - 1]).Length(), zb::ShotTrail::kDotSpacing * 0.999f);
        }
    }
    // The next flight replaces it: nothing while it flies, then its own path.
    s.h().PointerUp(s.Screen(layout::kHook + Vec2{-0.6f, -0.6f}));
    const std::vector<Vec2> second = Throw(s);
    s.h().Frames(1);
    const std::vector<Vec2> after = ShownDots(s);
    ASSERT_FALSE(after.empty());
    EXPECT_LT((after.back() - second.back()).Length(), zb::ShotTrail::kDotSpacing);
}

TEST(ShotTrail, ARestartOfTheLevelStartsWithoutDots) {
    LevelScene s(OpenSky());
    Throw(s);
    AimNext(s);
    ASSERT_FALSE(ShownDots(s).empty());
    TapMenuItem(s, "PauseButton");
    TapMenuItem(s, "Restart");
    ASSERT_TRUE(s.WaitForHook());
    EXPECT_TRUE(ShownDots(s).empty());
    EXPECT_TRUE(Trail(s).lastFlight().empty());
}

TEST(ShotTrail, ThePauseMenuTurnsItOffForThisAndLaterRunsOutsideTheSaveFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zb-shot-trail-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::testing::HarnessOptions options;
    options.dataFolder = folder;
    {
        LevelScene s(OpenSky(), options);
        EXPECT_EQ(IconOfTheToggle(s), "icon_check");
        Throw(s);
        ASSERT_TRUE(s.WaitForHook());
        s.state().Guardar();
        const std::string saved = FileBytes(folder / "datos.dat");
        ToggleInThePauseMenu(s);
        EXPECT_FALSE(Trail(s).shown());
        EXPECT_EQ(IconOfTheToggle(s), "icon_uncheck");
        AimNext(s);
        EXPECT_TRUE(ShownDots(s).empty()) << "the setting is off";
        EXPECT_FALSE(Trail(s).lastFlight().empty()) << "the flight is still recorded";
        EXPECT_EQ(FileBytes(folder / "datos.dat"), saved) << "the save file is not where the setting goes";
        EXPECT_TRUE(std::filesystem::exists(folder / zb::ShotTrailSetting::kFileName));
    }
    {
        // The next run of the app reads it back.
        LevelScene s(OpenSky(), options);
        EXPECT_FALSE(Trail(s).shown());
        EXPECT_EQ(IconOfTheToggle(s), "icon_uncheck");
        Throw(s);
        AimNext(s);
        EXPECT_TRUE(ShownDots(s).empty());
        s.h().PointerUp(s.Screen(layout::kHook + Vec2{-0.6f, -0.6f}));
        ToggleInThePauseMenu(s);
        EXPECT_TRUE(Trail(s).shown());
        EXPECT_FALSE(ShownDots(s).empty()) << "on again: the last flight shows";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zbtest
