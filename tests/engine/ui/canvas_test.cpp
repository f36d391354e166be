/*
 * Moves the main camera under a canvas and checks where an element ends up on screen, in the world
 * and for hit tests. The fixture puts a camera and an image on the scene and runs one frame, so
 * each test starts from a finished layout. Camera moves go through MoveCamera, which runs another
 * frame before anything is read back. Expected pixels come from 72 pixels per world unit.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Vec2;
using engine::ui::CanvasPlacement;

// The level scene's camera (half height 5: 72 pixels per unit) and a canvas
// with one image on it.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() {
        auto& cam = s.h.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>(5.f);
        camera = &cam.transform();
        badge = &s.Element("Badge", {100, 100, 50, 50});
        badge->gameObject().AddComponent<engine::ui::Image>();
        s.h.Frames(1);
    }
    Vec2 BadgeOnScreen() const { return {badge->placement().screenBounds.x, badge->placement().screenBounds.y}; }
    void MoveCamera(Vec2 by) {
        camera->SetPosition(camera->position() + engine::Vec3{by.x, by.y, 0.f});
        s.h.Frames(1);
    }

    zbtest::UiTestScene s;
    engine::Transform* camera = nullptr;
    engine::ui::RectTransform* badge = nullptr;
};

TEST_F(CanvasTest, CameraSpaceFollowsTheCameraAndWorldSpaceStaysInTheWorld) {
    ASSERT_EQ(s.canvas->placement(), CanvasPlacement::CameraSpace);
    const Vec2 worldBefore = badge->worldPosition();
    // One unit is 72 pixels, yet the badge has to stay at (100, 100) on screen, so its world
    // position moves by the same unit.
    MoveCamera({1.f, 0.f});
    EXPECT_EQ(BadgeOnScreen(), Vec2(100, 100));
    EXPECT_NEAR(badge->worldPosition().x, worldBefore.x + 1.f, 1e-4f);  // carried along in the world
    EXPECT_NEAR(badge->size().x, 50.f, 1e-4f);

    s.canvas->SetPlacement(CanvasPlacement::WorldSpace);  // what the camera shake does
    MoveCamera({1.f, -0.5f});
    // The canvas now stays put, so a camera going right and down shifts the picture left by 1 * 72
    // and up by 0.5 * 72. The badge covers x 28 to 78 and y 136 to 186: (60, 150) is inside, while
    // (140, 110) lies only in its old rectangle.
    EXPECT_NEAR(BadgeOnScreen().x, 100.f - 72.f, 1e-2f);
    EXPECT_NEAR(BadgeOnScreen().y, 100.f + 36.f, 1e-2f);
    EXPECT_TRUE(s.ui().Raycast({60, 150}));  // hits follow what is drawn
    EXPECT_FALSE(s.ui().Raycast({140, 110}));

    s.canvas->SetPlacement(CanvasPlacement::CameraSpace);
    s.h.Frames(1);
    EXPECT_NEAR(BadgeOnScreen().x, 100.f, 1e-2f);
    EXPECT_NEAR(BadgeOnScreen().y, 100.f, 1e-2f);
}

TEST_F(CanvasTest, PointerEventsCarryTheWorldPointThroughTheMainCamera) {
    auto& area = s.h.Create("PlayArea", &s.canvas->gameObject()).AddComponent<engine::ui::PlayArea>();
    Vec2 world{};
    area.onPointerDown.AddListener([&](const engine::PointerEvent& e) { world = e.worldPosition; });
    MoveCamera({2.f, 1.f});
    // From the screen centre this is 144 pixels right and 72 down, or 2 and -1 units. Added to the
    // camera at (2, 1) that gives the world point (4, 0).
    s.h.PointerDown({640.f + 144.f, 360.f - 72.f});
    EXPECT_NEAR(world.x, 4.f, 1e-4f);
    EXPECT_NEAR(world.y, 0.f, 1e-4f);
}

}  // namespace
