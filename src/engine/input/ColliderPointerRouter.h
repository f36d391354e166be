#pragma once
// Pointer presses on world colliders.
//
// A press goes to the topmost collider under the pointer (the physics
// world's point query through the main camera), whether or not an interface
// element covers the same point: the enabled components of that collider's
// object get OnPointerDown; while the press lasts, every pointer movement
// sends them OnPointerDrag, and the release OnPointerUp, wherever the pointer
// has gone. Components that are disabled (a bomb waiting in the queue) hear
// nothing. Scenes whose objects want presses make this system:
// runtime.System<ColliderPointerRouter>().

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class GameObject;
class Runtime;

class ColliderPointerRouter : public EngineSystem {
public:
    explicit ColliderPointerRouter(Runtime& runtime) : runtime_(runtime) {}

    // Layers whose colliders can be pressed.
    LayerMask layerMask = kAllLayers;

    void OnInput() override;

    // The object whose collider holds the current press, or nullptr.
    GameObject* pressedObject() const { return pressed_.Get(); }

private:
    enum class Kind { Down, Drag, Up };
    void Down(Vec2 screen);
    void Send(Kind kind, Vec2 screen, Vec2 delta);

    Runtime& runtime_;
    Ref<GameObject> pressed_;
    bool held_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_{};
    Vec2 lastPosition_{};
};

}  // namespace engine
