// After 90 % a soft glow breathes over each crumb of ground that is left,
// follows the ground as crumbs go, and is gone when an end panel shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "bombs/GroundScript.h"
#include "engine/graphics/SpriteRenderer.h"
#include "level/CrumbPulse.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {
namespace {

// A crumb of ground: a few opaque pixels around (x, y), x from the left and y
// from the bottom of the picture.
struct Crumb {
    int x, y;
};

// The level's ground with everything gone but `crumbs`, as if blasts had
// carved the rest.
void LeaveOnly(zb::GroundScript& ground, const std::vector<Crumb>& crumbs) {
    engine::Image& picture = *ground.cloneTexture;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, {0, 0, 0, 0});
    for (const Crumb& c : crumbs)
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) picture.SetPixel(c.x + dx, c.y + dy, {120, 90, 60, 255});
}

// Where a picture pixel of the ground is in the world.
engine::Vec2 WorldOf(zb::GroundScript& ground, Crumb c) {
    const engine::Image& picture = *ground.cloneTexture;
    const engine::Vec3 scale = ground.gameObject().transform().lossyScale();
    const engine::Vec2 centre = ground.gameObject().transform().position().xy();
    const float x = (static_cast<float>(c.x) + 1.5f) / static_cast<float>(picture.Width()) - 0.5f;
    const float y = (static_cast<float>(c.y) + 1.5f) / static_cast<float>(picture.Height()) - 0.5f;
    return {centre.x + x * ground.WidthWorld() * scale.x, centre.y + y * ground.HeightWorld() * scale.y};
}

TEST(CrumbPulse, AfterNinetyPercentEachCrumbLeftGlowsUntilItIsGoneOrTheLevelEnds) {
    LevelScene s(TestLevel{});
    ASSERT_TRUE(s.WaitForHook());
    zb::GameController& gc = s.gc();
    auto* pulse = s.rt().FindObjectOfType<zb::CrumbPulse>();
    auto* ground = s.rt().FindObjectOfType<zb::GroundScript>();
    ASSERT_TRUE(pulse && ground);
    gc.SetNumOriginalPixels(100);
    gc.SetTargetSliderValue(40);  // 60 % destroyed
    s.h().Seconds(1.f);
    EXPECT_EQ(pulse->glowsShown(), 0u) << "before the goal the ground is plain to see";

    const std::vector<Crumb> crumbs{{20, 80}, {170, 10}};
    LeaveOnly(*ground, crumbs);
    gc.SetTargetSliderValue(5);  // 95 %: won, and a bomb still to throw
    s.h().Seconds(0.5f);
    ASSERT_EQ(pulse->glowsShown(), crumbs.size());
    const float cellWorld = zb::CrumbPulse::kCellPixels * ground->WidthWorld() *
                            ground->gameObject().transform().lossyScale().x /
                            static_cast<float>(ground->cloneTexture->Width());
    for (const Crumb& c : crumbs) {
        const engine::Vec2 at = WorldOf(*ground, c);
        const std::vector<engine::Vec2> glows = pulse->GlowPositions();
        const bool near = std::any_of(glows.begin(), glows.end(),
                                      [&](engine::Vec2 g) { return (g - at).Length() <= cellWorld; });
        EXPECT_TRUE(near) << "no glow within a patch of the crumb at " << c.x << "," << c.y;
    }
    // The glows breathe: their alpha rises and falls over a second or two.
    std::set<int> alphas;
    for (int frame = 0; frame < 90; ++frame) {
        s.h().Frames(1);
        for (engine::GameObject* child : pulse->gameObject().children()) {
            if (!child->activeSelf()) continue;
            alphas.insert(static_cast<int>(std::lround(child->GetComponent<engine::SpriteRenderer>()->color().a * 20.f)));
        }
    }
    EXPECT_GE(alphas.size(), 4u) << "the glow pulses";

    LeaveOnly(*ground, {crumbs[1]});
    s.h().Seconds(0.5f);
    EXPECT_EQ(pulse->glowsShown(), 1u) << "a crumb blasted away loses its glow";

    while (!gc.levelBombs.empty()) {
        gc.IsBombOnTheHook(false);
        gc.RemoveBomb(*gc.levelBombs[0]);
    }
    ASSERT_TRUE(s.StepUntil([&] { return gc.levelSuccessPanel->activeSelf(); }, 10.f));
    s.h().Frames(2);
    EXPECT_EQ(pulse->glowsShown(), 0u) << "the success panel shows the result alone";
}

}  // namespace
}  // namespace zbtest
