#pragma once
// Game objects: named, tagged, layered nodes of the scene hierarchy that carry
// a transform and components. The runtime owns every game object; hold others
// through Ref<GameObject> across frames, never through a raw pointer.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Runtime;

class GameObject : public Object {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Destroyed at the end of this frame; no longer found by lookups.
    bool destroyQueued() const { return destroyQueued_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    GameObject* FindChild(std::string_view name) const;
    // Re-parents this object (nullptr makes it a root), keeping its world
    // placement or its local values.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    // --- components -------------------------------------------------------
    template <typename T, typename... Args> T& AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first, children in order.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object and its parents, nearest first.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The contact calls some component of this object has had a handler
    // for (see Component::contactCalls); none for an object without one.
    uint8_t contactCalls() const { return contactCalls_; }

    // Visits this object and its descendants depth first, children in order.
    template <typename F> void VisitHierarchy(F&& visit, bool includeInactive = true);

private:
    friend class Runtime;
    friend class Transform;
    Component& AttachComponent(std::unique_ptr<Component> component);

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool liveDispatched_ = false;  // the runtime has treated it as active in the hierarchy
    bool destroyQueued_ = false;
    uint8_t contactCalls_ = 0;
    uint8_t frameCalls_ = 0;  // the union of its components' (Component::frameCalls)
    bool dontDestroyOnLoad_ = false;
    bool reconcilePending_ = false;  // created or changed inside a build scope, brought up to date at its end
    GameObject* parent_ = nullptr;  // valid while this object lives: children die with their parent
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

// ---------------------------------------------------------------- templates

template <typename T, typename... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component).contactCalls_ = ContactCallsOf<T>();
    static_cast<Component&>(*component).frameCalls_ = FrameCallsOf<T>();
    return static_cast<T&>(AttachComponent(std::move(component)));
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
        if (!includeInactive && !child->activeSelf()) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->VisitHierarchy(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <typename T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename F> void GameObject::VisitHierarchy(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    visit(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i];
        if (!includeInactive && !child->activeSelf()) continue;
        child->VisitHierarchy(visit, includeInactive);
    }
}

template <typename T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

}  // namespace engine
