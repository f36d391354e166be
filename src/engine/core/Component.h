#pragma once
// Components and behaviours: what a game object is made of.
//
// Every part of an object (a sprite renderer, a body, a game behaviour) is a
// Component. The runtime calls the hooks below; a hook that is not overridden
// does nothing. See Runtime.h for when each hook runs.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;
struct PointerEvent;

// The contact calls, a bit each (see Component::contactCalls).
enum ContactCall : uint8_t {
    kCollisionEnterCall = 1 << 0,
    kCollisionExitCall = 1 << 1,
    kTriggerEnterCall = 1 << 2,
    kTriggerStayCall = 1 << 3,
    kTriggerExitCall = 1 << 4,
    kAllContactCalls = 0x1f,
};

// The frame ticks, a bit each (see Component::frameCalls).
enum FrameCall : uint8_t {
    kUpdateCall = 1 << 0,
    kLateUpdateCall = 1 << 1,
    kFixedUpdateCall = 1 << 2,
    kAllFrameCalls = 0x7,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // --- sequences -------------------------------------------------------
    // Starts `sequence`, owned by this component, and runs its first step now.
    // Refused (logged) while this component's object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    // Calls `action` after `seconds` of scaled time (a sequence of this component).
    SequenceHandle Invoke(std::function<void()> action, float seconds);

    // Which frame ticks (Update, LateUpdate, FixedUpdate) this component's
    // class overrides (a bit per tick, `FrameCall`): the frame loop calls
    // only those, so the many components without a tick cost nothing per
    // frame. Found from the class when it is added to an object.
    uint8_t frameCalls() const { return frameCalls_; }

    // --- lifecycle hooks ---------------------------------------------------
    // Right after the component is added to its object, before any other
    // hook, also inside a build scope (for components that keep themselves
    // in a list of their runtime, so that the list is whole at every moment).
    virtual void OnAttached() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // The window gained or lost the keyboard focus (the player switched away).
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // --- physics contacts (delivered to disabled components too) -----------
    // Which of the calls below this component's class overrides (a bit per
    // call, `ContactCall`); the contact bookkeeping skips the others. Found
    // from the class when it is added to an object; all of them for a class
    // whose overrides cannot be seen from outside it.
    uint8_t contactCalls() const { return contactCalls_; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

    // --- pointer on this object's colliders ------------------------------
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    virtual void OnPointerDrag(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* owner_ = nullptr;
    uint8_t contactCalls_ = kAllContactCalls;
    uint8_t frameCalls_ = kAllFrameCalls;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDispatched_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
};

// The contact calls class `T` overrides: every call but those it plainly
// inherits from Component (an override it keeps out of reach counts too).
template <typename T> constexpr uint8_t ContactCallsOf() {
    uint8_t calls = 0;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
                  })
        calls |= kCollisionEnterCall;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
                  })
        calls |= kCollisionExitCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; })
        calls |= kTriggerEnterCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; })
        calls |= kTriggerStayCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; })
        calls |= kTriggerExitCall;
    return calls;
}

// The frame ticks class `T` overrides, found the same way.
template <typename T> constexpr uint8_t FrameCallsOf() {
    uint8_t calls = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        calls |= kUpdateCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        calls |= kLateUpdateCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        calls |= kFixedUpdateCall;
    return calls;
}

}  // namespace engine

#include "engine/core/GameObject.h"
