/*
 * Converts between world units and reference-screen pixels, both ways through one scale and the
 * object's position, and picks the camera a runtime is drawn through. Cameras add themselves to
 * the runtime's component list when attached, and that list is what the choice walks.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"

namespace engine {

Vec2 Camera::position() const { return transform().position().xy(); }

// With a half height of 5 this is 360 / 5 = 72 pixels per unit, so the view is about 17.8 by 10
// units.
float Camera::PixelsPerUnit() const {
    // A non-positive height would turn the view inside out or divide by zero.
    return halfHeight > 0.f ? kScreenSize.y * 0.5f / halfHeight : kScreenSize.y * 0.5f;
}

Vec2 Camera::WorldToScreen(Vec2 world) const { return (world - position()) * PixelsPerUnit() + kScreenSize * 0.5f; }

Vec2 Camera::ScreenToWorld(Vec2 screen) const { return position() + (screen - kScreenSize * 0.5f) / PixelsPerUnit(); }

Rect Camera::WorldView() const {
    const Vec2 size = kScreenSize / PixelsPerUnit();
    const Vec2 centre = position();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

Camera* Camera::Main(const Runtime& runtime) {
    Camera* first = nullptr;
    for (Camera* camera : ComponentList<Camera>::Find(runtime)) {
        if (!camera->enabled()) continue;
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
        if (!first) first = camera;
    }
    return first;
}

Camera* Camera::Main() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? Main(*runtime) : nullptr;
}

void Camera::OnAttached() { ComponentList<Camera>::Add(*this); }

void Camera::Awake() { runtime().System<GraphicsSystem>(); }

}  // namespace engine
