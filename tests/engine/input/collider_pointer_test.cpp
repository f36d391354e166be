#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/input/ColliderPointerRouter.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::PointerEvent;
using engine::Vec2;

// Writes down the pointer calls its object's colliders receive.
class PressProbe : public engine::Component {
public:
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void Note(const char* call, const PointerEvent& e) {
        calls.push_back(call);
        events.push_back(e);
    }
    std::vector<std::string> calls;
    std::vector<PointerEvent> events;
};

// A camera of half height 5 (72 pixels per unit, world origin at the screen
// centre), a full-screen play area and a button-sized image over the centre.
class ColliderPointerTest : public ::testing::Test {
protected:
    ColliderPointerTest() {
        auto& cam = s.h.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>(5.f);
        s.h.rt().System<engine::PhysicsWorld>();
        s.h.rt().System<engine::ColliderPointerRouter>();
        area = &s.h.Create("PlayArea", &s.canvas->gameObject()).AddComponent<engine::ui::PlayArea>();
        area->onPointerDown.AddListener([this](const PointerEvent&) { ++areaPresses; });
        s.Element("Cover", {600, 320, 80, 80}).gameObject().AddComponent<engine::ui::Image>();
    }

    PressProbe& Body(const std::string& name, Vec2 at, float radius, float z = 0.f) {
        auto& o = s.h.Create(name);
        o.transform().SetPosition({at.x, at.y, z});
        o.AddComponent<engine::CircleCollider>(radius);
        return o.AddComponent<PressProbe>();
    }

    zbtest::UiTestScene s;
    engine::ui::PlayArea* area = nullptr;
    int areaPresses = 0;
};

TEST_F(ColliderPointerTest, PressReachesTheColliderEvenUnderAnInterfaceElement) {
    PressProbe& bomb = Body("Bomb", {0.f, 0.f}, 1.f);
    s.h.Frames(1);
    s.h.Drag({640, 360}, {640, 216}, 4);  // pulled two units down
    EXPECT_EQ(bomb.calls, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}));
    EXPECT_EQ(bomb.events.front().worldPosition, Vec2(0.f, 0.f));
    EXPECT_NEAR(bomb.events.back().worldPosition.y, -2.f, 1e-4f);  // the release, far off the collider
    EXPECT_TRUE(bomb.events[1].dragging);
    EXPECT_EQ(areaPresses, 0);  // the cover image took the interface side of the press

    s.h.Tap({640 + 110, 360});  // 1.5 units right: off the bomb, on the play area
    EXPECT_EQ(bomb.calls.size(), 6u);
    EXPECT_EQ(areaPresses, 1);
}

TEST_F(ColliderPointerTest, OnlyTheTopmostColliderAndOnlyEnabledBehavioursHear) {
    PressProbe& ground = Body("Ground", {0.f, 0.f}, 3.f, 1.f);
    PressProbe& bomb = Body("Bomb", {0.f, 0.f}, 1.f, -1.f);  // nearer the camera
    s.h.Frames(1);
    s.h.Tap({640, 360});
    EXPECT_EQ(bomb.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(ground.calls.empty());

    bomb.SetEnabled(false);  // a bomb waiting in the queue
    s.h.Tap({640, 360});
    EXPECT_EQ(bomb.calls.size(), 2u);
    EXPECT_TRUE(ground.calls.empty());  // its collider still covers the ground's

    s.h.Tap({640 + 144, 360});  // two units right: only the ground there
    EXPECT_EQ(ground.calls, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
