#pragma once
// A module of the engine (physics, drawing, interface, audio) plugged into the
// frame loop. The runtime owns one instance of each kind, made on first use
// with Runtime::System<T>(), and calls the hooks below at fixed points of
// every frame (see Runtime.h for the whole frame order). Systems with a lower
// Order() run first at each point.

namespace engine {

class GameObject;
class Runtime;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual int Order() const { return 0; }
    // This frame's input events are ready (interface routing, pointer on colliders).
    virtual void OnInput() {}
    // One physics step of `dt` seconds, after the behaviours' fixed ticks.
    virtual void OnFixedStep(float dt) { (void)dt; }
    // After the behaviours' frame ticks and the frame's sequence waits.
    virtual void OnUpdate() {}
    // After the behaviours' late ticks (layout).
    virtual void OnLateUpdate() {}
    // Drawing; only called when the runtime has a display.
    virtual void OnRender() {}
    // An object is about to be destroyed (its components are still there).
    virtual void OnObjectDestroying(GameObject& object) { (void)object; }
    // A scene has just been built.
    virtual void OnSceneLoaded() {}
};

}  // namespace engine
