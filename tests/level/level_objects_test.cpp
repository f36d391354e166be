// Level-image objects (beams, platforms, columns, crates) in play: a bomb
// rebounds off a solid one and flies through a picture-only one, and the
// minis of a green bomb stick to one and stay where they touched it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bombs/MiniGreenBomb.h"
#include "bombs/SplitPower.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/LevelSceneLayout.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

namespace layout = zb::level_layout;
using engine::Vec2;

// A column two units wide and about five tall standing across the sky at
// x = 0 (its picture is 44 x 110 pixels at 50 pixels per unit, scale 2.3);
// the ground is a small block in the top-right corner, out of the way.
constexpr float kColumnX = 0.f;
constexpr float kColumnHalfWidth = 44.f / 50.f * 2.3f * 0.5f;

TestLevel ColumnInTheSky(std::vector<std::string> bombs, bool solid) {
    TestLevel level;
    level.ground = {20, 20, [](int, int) { return true; }};
    level.position = {8.5f, 4.6f};
    level.bombs = std::move(bombs);
    level.decorations = nlohmann::json::array(
        {{{"image", "art/deco_column.png"}, {"position", {kColumnX, 0.5f}}, {"scale", 2.3}, {"solid", solid}}});
    return level;
}

// Launches the hooked bomb, then sets it flying level at the column from
// its left, frozen so that no step runs before the caller looks.
zb::Bomb& ThrowAtTheColumn(LevelScene& s, Vec2 velocity) {
    EXPECT_TRUE(s.WaitForHook());
    zb::Bomb& bomb = s.HookedBombBehaviour();
    s.Pull(layout::kHook + Vec2{-1.f, -0.6f});
    EXPECT_TRUE(s.StepUntil([&] { return bomb.launched; }, 1.f));
    s.rt().time().timeScale = 0.f;
    bomb.transform().SetPosition({-3.f, 0.5f, bomb.transform().position().z});
    auto* body = bomb.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity(velocity);
    body->SetAngularVelocity(500.f);
    return bomb;
}

TEST(LevelObjects, ABombReboundsOffASolidObjectAndPassesAPictureOnly) {
    for (const bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid column" : "picture only");
        LevelScene s(ColumnInTheSky({"Bomb", "Bomb"}, solid));
        zb::Bomb& bomb = ThrowAtTheColumn(s, {10.f, 0.f});
        auto* body = bomb.GetComponent<engine::Rigidbody2D>();
        s.rt().time().timeScale = 1.f;
        float rightmost = bomb.transform().position().x;
        float slowest = body->velocity().x;
        for (int frame = 0; frame < 30; ++frame) {
            s.h().Frames(1);
            rightmost = std::max(rightmost, bomb.transform().position().x);
            slowest = std::min(slowest, body->velocity().x);
        }
        if (solid) {
            EXPECT_LT(rightmost, kColumnX - kColumnHalfWidth) << "the bomb went into the column";
            EXPECT_LT(slowest, -2.f) << "the bomb did not rebound";
        } else {
            EXPECT_GT(rightmost, kColumnX + kColumnHalfWidth) << "a picture-only decoration stopped the bomb";
        }
    }
}

TEST(LevelObjects, GreenMinisStickToASolidObjectWhereTheyTouchIt) {
    LevelScene s(ColumnInTheSky({"GreenBomb", "Bomb"}, true));
    zb::Bomb& green = ThrowAtTheColumn(s, {7.f, 0.f});
    green.transform().SetPosition({-1.6f, 0.5f, green.transform().position().z});
    s.h().Tap(s.Screen({3.f, 2.f}));
    std::vector<zb::MiniGreenBomb*> minis = s.rt().FindObjectsOfType<zb::MiniGreenBomb>(true);
    ASSERT_EQ(minis.size(), 3u);
    s.rt().time().timeScale = 1.f;

    ASSERT_TRUE(s.StepUntil([&] { return s.gc().GetComponent<zb::SplitPower>()->miniGBInMovement == 0; }, 2.f));
    std::vector<Vec2> stuckAt;
    for (zb::MiniGreenBomb* mini : minis) {
        EXPECT_TRUE(mini->miniGreenBombInImage);
        EXPECT_FALSE(mini->startedFadeOut);
        stuckAt.push_back(mini->transform().position().xy());
        EXPECT_LT(stuckAt.back().x, kColumnX - kColumnHalfWidth + 0.05f) << "stuck on the column's near side";
    }
    // A second later they are still there: held, not sliding down or bouncing away.
    s.h().Seconds(1.f);
    for (size_t i = 0; i < minis.size(); ++i) {
        EXPECT_EQ(minis[i]->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Kinematic);
        EXPECT_NEAR((minis[i]->transform().position().xy() - stuckAt[i]).Length(), 0.f, 1e-3f);
    }
}

}  // namespace
}  // namespace zbtest
