// The camera's view of the world and which camera is the main one.

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The screen is 1280 by 720 pixels with y going up from the bottom. A half height of 5 shows 10
// units, so a unit takes 72 pixels: the point (712, 432) lies 72 pixels right of and above the
// centre, one unit from the camera on both axes.
TEST(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    testing::Harness h;
    GameObject& o = h.Create("Camera");
    o.transform().SetPosition({2.f, -1.f});
    const Camera& camera = o.AddComponent<Camera>(5.f);
    // 720 pixels for 10 units.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 72.f);
    struct Case {
        Vec2 screen, world;
    };
    const Case cases[] = {
        {{640.f, 360.f}, {2.f, -1.f}},             // centre of the screen: the camera
        {{0.f, 0.f}, {2.f - 640.f / 72.f, -6.f}},  // bottom-left corner
        {{1280.f, 720.f}, {2.f + 640.f / 72.f, 4.f}},
        {{712.f, 432.f}, {3.f, 0.f}},
    };
    for (const Case& c : cases) {
        const Vec2 w = camera.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        const Vec2 s = camera.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    const Rect view = camera.WorldView();
    EXPECT_NEAR(view.height, 10.f, 1e-5f);
    // The width follows from the height and the 16:9 screen, about 17.78 units.
    EXPECT_NEAR(view.width, 10.f * 16.f / 9.f, 1e-4f);
    EXPECT_NEAR(view.Center().x, 2.f, 1e-5f);
}

TEST(CameraTest, NonPositiveHeightDoesNotTurnTheViewInsideOut) {
    testing::Harness h;
    Camera& camera = h.Create("Camera").AddComponent<Camera>(0.f);
    EXPECT_GT(camera.PixelsPerUnit(), 0.f);
    // The field can be set directly at any time, so a check in the constructor alone would not be
    // enough.
    camera.halfHeight = -3.f;
    EXPECT_GT(camera.PixelsPerUnit(), 0.f);
}

// The tagged camera is added second, so its win comes from the tag and not from its place in the
// order.
TEST(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabledOne) {
    testing::Harness h;
    EXPECT_EQ(Camera::Main(h.rt()), nullptr);

    Camera& plain = h.Create("Plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.rt()), &plain);
    EXPECT_EQ(Camera::Main(), &plain) << "the current runtime";

    GameObject& taggedObject = h.Create("Tagged");
    taggedObject.SetTag("MainCamera");
    Camera& tagged = taggedObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.rt()), &tagged);

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.rt()), &plain);
    tagged.SetEnabled(true);
    // The component itself is enabled again here; the inactive object alone rules it out.
    taggedObject.SetActive(false);
    EXPECT_EQ(Camera::Main(h.rt()), &plain);
    // The tagged object is still inactive, so no usable camera is left and the result is null, as
    // before the first one was made.
    plain.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.rt()), nullptr);
}

}  // namespace
}  // namespace engine
