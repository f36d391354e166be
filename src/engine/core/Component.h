#pragma once
// Components and behaviours: what a game object is made of.
//
// Every part of an object (a sprite renderer, a body, a game behaviour) is a
// Component. The runtime calls the hooks below; a hook that is not overridden
// does nothing. See Runtime.h for when each hook runs.

#include <functional>
#include <string>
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

    // --- lifecycle hooks ---------------------------------------------------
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
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDispatched_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
