#pragma once
// An orthographic 2D camera. It looks at the world from its object's world
// position (x, y) and shows `halfHeight` world units above and below that
// point on the 1280x720 reference screen; the width follows from the fixed
// 16:9 view. Windows of any other shape show the same view letterboxed (the
// display's logical size does that), so every conversion here is in
// reference-screen pixels: origin at the bottom left, y upwards, as for
// pointer input. The camera's rotation and scale are not used.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

class Camera : public Component {
public:
    static constexpr Vec2 kScreenSize{1280.f, 720.f};
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    Camera() = default;
    explicit Camera(float halfHeight, Color background = Color::Black())
        : halfHeight(halfHeight), background(background) {}

    // Half of the visible world height (the level scene uses 5).
    float halfHeight = 5.f;
    // What the world view is cleared to before drawing.
    Color background = Color::Black();

    Vec2 position() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The world rectangle the screen shows.
    Rect WorldView() const;

    // The camera the world is drawn through: the first enabled camera of an
    // active object tagged "MainCamera", else the first enabled camera of an
    // active object; nullptr when there is none.
    static Camera* Main(const Runtime& runtime);
    // The same for the current runtime.
    static Camera* Main();

    // Every camera of a runtime is kept in a list of its own, so the lookup
    // walks the few cameras instead of every object.
    void OnAttached() override;
    void Awake() override;
};

}  // namespace engine
