// The bombs' side of the level: whatever component registers itself as the
// level link receives what the ground and the extra bomb report, and the
// link reads as absent once that component is gone.

#include "bombs/LevelLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bombs/GroundMapping.h"
#include "bombs/GroundScript.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/testing/Harness.h"

namespace zb {
namespace {

// What a level is told, kept by the test so that it outlives the level.
struct Reports {
    std::vector<int32_t> original;
    std::vector<int32_t> remaining;
};

// A level that only writes down what it is told.
class RecordingLevel : public engine::Component, public LevelLink {
public:
    void Awake() override { Register(*this, *this); }

    engine::LineRenderer* GetRightHang() const override { return nullptr; }
    engine::LineRenderer* GetLeftHang() const override { return nullptr; }
    void DisableHangs() override {}
    void ShowArrow(Bomb&) override {}
    void HideArrow() override {}
    void IsBombOnTheHook(bool) override {}
    void RemoveBomb(engine::GameObject&) override {}
    engine::GameObject* BombsParent() const override { return nullptr; }
    engine::GameObject* MiniExplosionsContainer() const override { return nullptr; }
    BombPowerBehaviour* PowerOf(BombKind) const override { return nullptr; }
    void SetExtraBombCaptured(bool) override {}
    void AddExtraBombs(const engine::Template&, int32_t, engine::Transform&) override {}
    void SetNumOriginalPixels(int32_t maxPixels) override { reports->original.push_back(maxPixels); }
    void SetTargetSliderValue(int32_t remainPixels) override { reports->remaining.push_back(remainPixels); }
    int32_t GetTargetSliderValue() const override { return 0; }

    Reports* reports = nullptr;
};

TEST(LevelLink, TheGroundReportsToTheRegisteredLevelAndTheLinkEndsWithIt) {
    engine::testing::Harness h;
    EXPECT_EQ(LevelLink::Current(), nullptr) << "a bare scene has no level";

    engine::GameObject& levelObject = h.Create("Level");
    RecordingLevel& level = levelObject.AddComponent<RecordingLevel>();
    Reports reports;
    level.reports = &reports;
    ASSERT_EQ(LevelLink::Current(), &level);

    engine::Image picture(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.SetPixel(x, y, {150, 100, 50, 255});
    engine::GameObject& groundObject = h.Create("Ground");
    groundObject.AddComponent<engine::SpriteRenderer>();
    GroundScript& ground = groundObject.AddComponent<GroundScript>();
    ground.baseTexture = std::make_shared<const engine::Image>(std::move(picture));
    h.Frames(1);
    EXPECT_EQ(reports.original, (std::vector<int32_t>{200}));

    ground.CarveHole({0, 0}, 2, nullptr);
    ASSERT_EQ(reports.remaining.size(), 1u);
    EXPECT_LT(reports.remaining[0], 200);
    EXPECT_GT(reports.remaining[0], 180);

    h.rt().Destroy(levelObject);
    h.Frames(1);
    EXPECT_EQ(LevelLink::Current(), nullptr);
    ground.CarveHole({10, 5}, 2, nullptr);  // reported to no one, and nothing breaks
    EXPECT_EQ(reports.remaining.size(), 1u);
}

}  // namespace
}  // namespace zb
