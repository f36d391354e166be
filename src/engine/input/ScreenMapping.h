#pragma once
// How the main camera (Camera::Main) maps the screen onto the world: an
// orthographic view centred on the camera, `worldHeight` world units from the
// bottom of the screen to its top. Without a camera, one world unit is one
// screen pixel and the world origin sits at the centre of the screen.

#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct ScreenMapping {
    Vec2 cameraPosition{};
    float worldHeight = 720.f;
    Vec2 screenSize{1280.f, 720.f};

    float PixelsPerUnit() const { return worldHeight > 0.f ? screenSize.y / worldHeight : 1.f; }
    Vec2 ScreenToWorld(Vec2 screen) const { return cameraPosition + (screen - screenSize * 0.5f) / PixelsPerUnit(); }
    Vec2 WorldToScreen(Vec2 world) const { return (world - cameraPosition) * PixelsPerUnit() + screenSize * 0.5f; }

    // The mapping of the runtime's main camera this moment.
    static ScreenMapping Main(Runtime& runtime);
};

}  // namespace engine
